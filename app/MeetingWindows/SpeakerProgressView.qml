import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The speakers' progress: a headline, what is being done, a thin bar and the count line. The C++
// window sets the bar and the count line.
Item {
    id: root
    objectName: "Root"

    property string headline
    property string detail

    implicitWidth: 360
    implicitHeight: panel.implicitHeight

    Rectangle {
        id: panel
        objectName: "Panel"
        width: root.width
        implicitHeight: content.implicitHeight + 40
        radius: Look.radii.PanelRadius
        gradient: Look.brushes.PanelBrush

        ColumnLayout {
            id: content
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 10

            Text {
                textFormat: Text.PlainText
                objectName: "Headline"
                Layout.fillWidth: true
                text: root.headline
                font.pixelSize: 15
                font.weight: 600
                wrapMode: Text.Wrap
                color: Look.brushes.ItemBrush
            }
            Text {
                textFormat: Text.PlainText
                objectName: "Detail"
                Layout.fillWidth: true
                text: root.detail
                font.pixelSize: 12
                wrapMode: Text.Wrap
                color: Look.brushes.HintBrush
            }
            // Two bars, one shown at a time: a drawn bar that changes between running and
            // measured leaves scene-graph nodes behind in the software renderer.
            Item {
                id: bar
                objectName: "Bar"
                property bool indeterminate
                property real value
                Layout.fillWidth: true
                Layout.preferredHeight: 4

                ProgressBar {
                    anchors.fill: parent
                    visible: bar.indeterminate
                    indeterminate: true
                }
                ProgressBar {
                    anchors.fill: parent
                    visible: !bar.indeterminate
                    from: 0
                    to: 1
                    value: bar.value
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "Counted"
                Layout.fillWidth: true
                font.pixelSize: 11
                wrapMode: Text.Wrap
                color: Look.brushes.HintBrush
            }
        }
    }
}
