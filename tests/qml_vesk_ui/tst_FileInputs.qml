import QtQuick
import QtQuick.Controls
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 600
    height: 400

    Component {
        id: textInputComponent
        TextInputControl {
            width: 300
            text: "Show Name"
        }
    }

    Component {
        id: textAreaComponent
        RecessedTextArea {
            width: 300
            height: 120
        }
    }

    Component {
        id: fileInputComponent
        FileInputControl {
            width: 300
        }
    }

    Component {
        id: directoryInputComponent
        DirectoryInputControl {
            width: 300
            text: "Source Directory"
        }
    }

    Component {
        id: fileDisplayComponent
        FileDisplay {
            width: 300
            height: 150
            text: "MIDI Files"
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "FileAndTextInputs"
        when: windowShown

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
        }

        function dialogOf(control) {
            for (let i = 0; i < control.data.length; ++i) {
                if (control.data[i].accepted !== undefined && control.data[i].rejected !== undefined)
                    return control.data[i]
            }
            return null
        }

        function descendants(item) {
            let found = []
            for (let i = 0; i < item.children.length; ++i)
                found = found.concat([item.children[i]], descendants(item.children[i]))
            return found
        }

        function test_textInputFocusAndEdits() {
            const control = createTemporaryObject(textInputComponent, scene)
            const edits = spyOn(control, "textChanged")
            const values = spyOn(control, "valueChanged")
            control.hasFocus = true
            verify(control.field.activeFocus)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(control.value, "ab")
            compare(edits.count, 2)
            compare(control.text, "Show Name")
            control.value = "Opening Night"
            compare(values.count, 3)
            compare(edits.count, 2)
        }

        function test_textAreaReportsUserEditsOnly() {
            const area = createTemporaryObject(textAreaComponent, scene, { text: "first line\nsecond" })
            const edits = spyOn(area, "textEdited")
            const texts = spyOn(area, "textChanged")
            const editor = descendants(area).find(item => item.textFormat !== undefined)
            scene.forceActiveFocus()
            area.forceActiveFocus()
            verify(editor.activeFocus)
            compare(editor.selectedText, "first line\nsecond")
            keyClick(Qt.Key_X)
            compare(area.text, "x")
            compare(edits.count, 1)
            keyClick(Qt.Key_Backspace)
            compare(area.text, "")
            compare(edits.count, 2)
            area.text = "from the host"
            compare(editor.text, "from the host")
            compare(edits.count, 2)
            compare(texts.count, 3)
            area.editable = false
            keyClick(Qt.Key_Y)
            compare(area.text, "from the host")
            compare(edits.count, 2)
        }

        function test_fileInputStartsEmptyAndIsReadOnly() {
            const control = createTemporaryObject(fileInputComponent, scene,
                                                  { nameFilters: ["WAV Files (*.wav)", "All files (*)"] })
            compare(control.fileUrl, "")
            compare(control.value, "")
            compare(dialogOf(control).nameFilters, ["WAV Files (*.wav)", "All files (*)"])
            control.field.forceActiveFocus()
            keyClick(Qt.Key_A)
            compare(control.value, "")
        }

        // Names with reserved characters arrive intact, in both choosers.
        function test_chosenPathIsDecoded_data() {
            return [
                { tag: "plain", url: "file:///home/ops/a.wav", path: "/home/ops/a.wav" },
                { tag: "blank", url: "file:///C:/Show/a%20b.wav", path: "/C:/Show/a b.wav" },
                { tag: "hash", url: "file:///shows/Act%20%231/cue.wav", path: "/shows/Act #1/cue.wav" },
                { tag: "question and ampersand", url: "file:///shows/Why%3F%20&%20How/x.wav", path: "/shows/Why? & How/x.wav" },
                { tag: "percent", url: "file:///shows/100%25/x.wav", path: "/shows/100%/x.wav" },
                { tag: "non-ascii", url: "file:///shows/Caf%C3%A9/x.wav", path: "/shows/Caf\u00e9/x.wav" }
            ]
        }

        function test_chosenPathIsDecoded(data) {
            const fileInput = createTemporaryObject(fileInputComponent, scene)
            const fileEdits = spyOn(fileInput, "textChanged")
            fileInput.acceptFile(data.url)
            compare(fileInput.value, data.path)
            compare(fileInput.fileUrl, Qt.resolvedUrl(data.url))
            compare(fileEdits.count, 1)

            const folderInput = createTemporaryObject(directoryInputComponent, scene)
            const folderEdits = spyOn(folderInput, "textChanged")
            folderInput.acceptFolder(data.url)
            compare(folderInput.value, data.path)
            compare(folderEdits.count, 1)
        }

        // The dialog only takes a file that exists: this test file.
        function test_acceptedFileDialogSetsTheValue() {
            const fileInput = createTemporaryObject(fileInputComponent, scene)
            const fileDialog = dialogOf(fileInput)
            const thisFile = Qt.resolvedUrl("tst_FileInputs.qml")
            fileDialog.selectedFile = thisFile
            fileDialog.accepted()
            compare(fileInput.fileUrl, thisFile)
            verify(fileInput.value.endsWith("/tests/qml_vesk_ui/tst_FileInputs.qml"))
            verify(!fileInput.value.startsWith("file:"))
        }

        function test_cancelledDialogsChangeNothing() {
            const fileInput = createTemporaryObject(fileInputComponent, scene)
            fileInput.acceptFile("file:///shows/a.wav")
            const fileEdits = spyOn(fileInput, "textChanged")
            const fileDialog = dialogOf(fileInput)
            fileDialog.selectedFile = Qt.resolvedUrl("tst_FileInputs.qml")
            fileDialog.rejected()
            compare(fileInput.value, "/shows/a.wav")
            compare(fileInput.fileUrl, Qt.resolvedUrl("file:///shows/a.wav"))

            const folderInput = createTemporaryObject(directoryInputComponent, scene, { value: "/shows" })
            const folderEdits = spyOn(folderInput, "textChanged")
            const folderDialog = dialogOf(folderInput)
            folderDialog.selectedFolder = Qt.resolvedUrl(".")
            folderDialog.rejected()
            compare(folderInput.value, "/shows")
            compare(fileEdits.count + folderEdits.count, 0)
        }

        function test_typedFolderStaysAsTyped() {
            const control = createTemporaryObject(directoryInputComponent, scene)
            const edits = spyOn(control, "textChanged")
            control.field.forceActiveFocus()
            for (const key of "/a b")
                keyClick(key)
            compare(control.value, "/a b")
            compare(edits.count, 4)
            compare(control.text, "Source Directory")
        }

        function test_fileDisplayScrollBarOnlyWhenTheListOverflows_data() {
            return [
                { tag: "empty", model: [], scrollBar: false },
                { tag: "fits", model: ["a.mid", "b.mid"], scrollBar: false },
                { tag: "overflows", model: Array.from({ length: 40 }, (_, i) => "song" + i + ".mid"), scrollBar: true }
            ]
        }

        function test_fileDisplayScrollBarOnlyWhenTheListOverflows(data) {
            const display = createTemporaryObject(fileDisplayComponent, scene, { model: data.model })
            const list = descendants(display).find(item => item.contentHeight !== undefined && item.model !== undefined)
            const bar = list.ScrollBar.vertical
            verify(list.clip)
            compare(display.value, display.model)
            compare(list.count, data.model.length)
            tryCompare(bar, "visible", data.scrollBar)
        }
    }
}
