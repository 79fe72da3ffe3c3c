import QtQuick
import QtTest
import com.veskworks.vesk_ui

Item {
    id: scene
    width: 400
    height: 200

    Component {
        id: meterComponent
        VolumeIndicatorSegmented {
            width: 300
        }
    }

    Component {
        id: progressComponent
        FlatProgressBar {
            width: 200
        }
    }

    Component {
        id: waitComponent
        WaitIndicator {}
    }

    function descendants(item) {
        let found = []
        for (let i = 0; i < item.children.length; ++i)
            found = found.concat([item.children[i]], descendants(item.children[i]))
        return found
    }

    TestCase {
        name: "VolumeIndicatorSegmented"
        when: windowShown

        function segmentsOf(meter) {
            return scene.descendants(meter).filter(item => item.lit !== undefined && item.position !== undefined)
        }

        function readoutOf(meter) {
            return scene.descendants(meter).find(item => item.text !== undefined)
        }

        function test_levels_data() {
            return [
                { tag: "full scale", value: 1, readout: "0 dB", full: 10, partial: 0 },
                { tag: "silence", value: 0, readout: "-\u221E dB", full: 0, partial: 0 },
                { tag: "half", value: 0.5, readout: "-6 dB", full: 7, partial: 1 },
                { tag: "-20 dB", value: 0.1, readout: "-20 dB", full: 4, partial: 1 },
                { tag: "-60 dB", value: 0.001, readout: "-60 dB", full: 0, partial: 1 },
                { tag: "halves round up", value: Math.pow(10, -6.5 / 20), readout: "-6 dB", full: 7, partial: 1 },
                { tag: "negative level is silence", value: -0.5, readout: "-\u221E dB", full: 0, partial: 0 }
            ]
        }

        function test_levels(data) {
            const meter = createTemporaryObject(meterComponent, scene, { segments: 10, value: data.value })
            waitForRendering(meter)
            compare(readoutOf(meter).text, data.readout)
            const segments = segmentsOf(meter)
            compare(segments.length, 10)
            let full = 0
            let partial = 0
            for (const segment of segments) {
                const litWidth = segment.children[0].width
                verify(litWidth >= 0 && litWidth <= segment.width, "lit part within its segment")
                if (litWidth === segment.width)
                    full += 1
                else if (litWidth > 0)
                    partial += 1
            }
            compare(full, data.full)
            compare(partial, data.partial)
        }

        function test_litColoursRunFromStartToEnd() {
            const meter = createTemporaryObject(meterComponent, scene, { segments: 4, value: 1 })
            const segments = segmentsOf(meter)
            compare(segments[0].children[0].color, Qt.color("green"))
            compare(segments[2].children[0].color, meter.interpolateColor(Qt.color("green"), Qt.color("lightgreen"), 0.5))
            meter.value = 0
            compare(segments[0].children[0].color, Qt.color("#444"))
        }

        function test_interpolateColor() {
            const meter = createTemporaryObject(meterComponent, scene)
            compare(meter.interpolateColor(Qt.rgba(0, 0, 0, 0), Qt.rgba(1, 0.5, 0.2, 1), 0.5), Qt.rgba(0.5, 0.25, 0.1, 0.5))
            compare(meter.interpolateColor(Qt.color("red"), Qt.color("blue"), 0), Qt.color("red"))
        }
    }

    TestCase {
        name: "FlatProgressBar"
        when: windowShown

        function test_fillAndTip_data() {
            return [
                { tag: "empty", value: 0, fill: 0, tip: 0 },
                { tag: "tip too small for the radius", value: 0.04, fill: 8, tip: 0 },
                { tag: "half", value: 0.5, fill: 100, tip: 32 },
                { tag: "full", value: 1, fill: 200, tip: 64 }
            ]
        }

        function test_fillAndTip(data) {
            const bar = createTemporaryObject(progressComponent, scene, { value: data.value })
            compare(bar.height, 12)
            const fill = bar.contentItem.children[0]
            const tip = bar.contentItem.children[1]
            fuzzyCompare(fill.width, data.fill, 1e-6)
            fuzzyCompare(tip.width, data.tip, 1e-6)
            // the gloss restarts on every change, also from and to an empty bar
            bar.value = 0
            bar.value = data.value
            wait(20)
        }
    }

    TestCase {
        name: "WaitIndicator"
        when: windowShown

        function test_startWithoutTimeDoesNothing_data() {
            return [{ tag: "zero", time: 0 }, { tag: "negative", time: -1 }]
        }

        function test_startWithoutTimeDoesNothing(data) {
            const indicator = createTemporaryObject(waitComponent, scene)
            indicator.start(data.time)
            verify(!indicator.visible)
            verify(!indicator.timer.running)
            compare(indicator.totalTime, 10)
        }

        function test_fillsThenHides() {
            const indicator = createTemporaryObject(waitComponent, scene)
            compare(indicator.width, 32)
            indicator.start(1)
            verify(indicator.visible)
            verify(indicator.timer.running)
            tryVerify(() => indicator.progress > 0 && indicator.progress < 1, 1000)
            fuzzyCompare(indicator.angle, indicator.progress * 360, 1e-9)
            tryVerify(() => !indicator.visible, 3000)
            compare(indicator.progress, 1)
            compare(indicator.angle, 360)
            verify(!indicator.timer.running)
        }

        function test_restartKeepsStartTime() {
            const indicator = createTemporaryObject(waitComponent, scene)
            indicator.start(5)
            const started = indicator.startTime
            wait(60)
            indicator.start(0.2)
            compare(indicator.startTime, started)
            compare(indicator.totalTime, 0.2)
            tryVerify(() => !indicator.visible, 2000)
        }

        function test_stopHides() {
            const indicator = createTemporaryObject(waitComponent, scene)
            indicator.start(5)
            indicator.stop()
            verify(!indicator.visible)
            verify(!indicator.timer.running)
        }
    }
}
