import QtQuick
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 300
    height: 200

    Component {
        id: plate
        Rectangle {
            x: 50
            y: 50
            width: 100
            height: 20
            color: "#404040"
        }
    }

    Component { id: basic; BasicBevel {} }
    Component { id: custom; CustomBevel {} }
    Component { id: recessed; RecessedBevel {} }

    TestCase {
        name: "Bevels"
        when: windowShown

        // The shown lines as "x,y,width,height" relative to the decorated rectangle.
        function shownLines(bevel, rectangle) {
            let lines = []
            for (let i = 0; i < bevel.children.length; ++i) {
                const line = bevel.children[i]
                if (!line.visible || line.color === undefined || line.width === line.parent.width && line.height === line.parent.height)
                    continue
                const at = line.mapToItem(rectangle, 0, 0)
                lines.push([at.x, at.y, line.width, line.height].join(","))
            }
            return lines.sort()
        }

        function test_lines_data() {
            const basicAll = ["0,0,1,20", "0,0,100,1", "0,20,100,1", "99,0,1,20"]
            const recessedAll = ["-1,0,1,20", "0,0,100,1", "0,20,100,1", "100,0,1,20"]
            return [
                { tag: "basic", bevel: basic, flags: {}, lines: basicAll },
                { tag: "custom like basic", bevel: custom, flags: {}, lines: basicAll },
                { tag: "basic without bottom", bevel: basic, flags: { hide_bottom: true },
                  lines: ["0,0,1,20", "0,0,100,1", "99,0,1,20"] },
                { tag: "basic with all hidden", bevel: basic, flags: { hide_left: true, hide_top: true, hide_bottom: true },
                  lines: ["99,0,1,20"] },
                { tag: "basic thick bottom", bevel: basic, flags: { bevel_width: 3 },
                  lines: ["0,0,1,20", "0,0,100,1", "0,20,100,3", "99,0,1,20"] },
                { tag: "recessed", bevel: recessed, flags: {}, lines: recessedAll },
                { tag: "recessed with all hidden", bevel: recessed, flags: { hide_left: true, hide_top: true, hide_bottom: true },
                  lines: ["-1,0,1,20"] },
                { tag: "recessed thick top", bevel: recessed, flags: { bevel_width: 3 },
                  lines: ["-1,0,1,20", "0,0,100,3", "0,20,100,1", "100,0,1,20"] }
            ]
        }

        function test_lines(data) {
            const rectangle = createTemporaryObject(plate, scene)
            const bevel = createTemporaryObject(data.bevel, rectangle, data.flags)
            compare(shownLines(bevel, rectangle), data.lines)
        }

        function test_coloursFollowTheParent() {
            const rectangle = createTemporaryObject(plate, scene)
            const bevel = createTemporaryObject(basic, rectangle)
            rectangle.color = "#808080"
            compare(String(bevel.bevel_light_color), String(Qt.lighter("#808080", 1.3)))
            compare(String(bevel.bevel_dark_color), String(Qt.lighter("#808080", 0.9)))
        }
    }
}
