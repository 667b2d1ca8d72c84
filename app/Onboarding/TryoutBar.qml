import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// One row of the try-out: an icon, the title and a percentage above a thin bar. The bar shows
// running and measured progress apart (one drawn bar switched between the two leaves scene-graph
// nodes behind).
Column {
    id: bar
    property alias title: titleText.text
    // 0 waiting, 1 working, 2 progress, 3 done, 4 failed.
    property int rowState: 0
    property real fraction: 0
    property string percent: ""

    readonly property string checkMark: "M 3,8.5 L 6.5,12 L 13,4.5"
    readonly property string warning: "M 8,2 L 14.5,13.5 L 1.5,13.5 Z M 8,6.5 L 8,9.5 M 8,11.6 L 8,11.7"

    spacing: 4
    opacity: rowState === 0 ? 0.45 : 1

    RowLayout {
        width: bar.width
        spacing: 8
        Item {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            Layout.alignment: Qt.AlignVCenter
            Image {
                objectName: "Icon"
                anchors.fill: parent
                visible: bar.rowState === 3 || bar.rowState === 4
                sourceSize: Qt.size(36, 36)
                source: !visible ? "" : "data:image/svg+xml;utf8," + encodeURIComponent(
                    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'><path d='"
                    + (bar.rowState === 3 ? bar.checkMark : bar.warning) + "' fill='none' stroke='"
                    + Kit.svgColor(bar.rowState === 3 ? String(Kit.brand) : Kit.brush("DangerBrush"))
                    + "' stroke-width='1.6' stroke-linecap='round' stroke-linejoin='round'/></svg>")
            }
        }
        Text {
            textFormat: Text.PlainText
            id: titleText
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            wrapMode: Text.Wrap
            font.pixelSize: 13
            font.weight: 600
            color: Kit.brush("TitleBrush")
        }
        Text {
            textFormat: Text.PlainText
            objectName: "Percent"
            Layout.alignment: Qt.AlignVCenter
            text: bar.rowState === 2 ? bar.percent : ""
            font.pixelSize: 12
            color: Kit.brush("HintBrush")
        }
    }
    Item {
        width: bar.width
        height: 4
        ProgressBar {
            objectName: "Running"
            anchors.fill: parent
            visible: bar.rowState === 1
            indeterminate: true
        }
        ProgressBar {
            id: measured
            objectName: "Measured"
            anchors.fill: parent
            visible: bar.rowState !== 1
            from: 0
            to: 1
            value: bar.rowState === 2 ? Math.max(0, Math.min(1, bar.fraction)) : bar.rowState === 3 ? 1 : 0
            background: Rectangle { radius: 2; color: Kit.brush("SeparatorBrush") }
            contentItem: Item {
                Rectangle {
                    width: measured.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: bar.rowState === 3 ? Kit.brand : Kit.brush("SelectedBrush")
                }
            }
        }
    }
}
