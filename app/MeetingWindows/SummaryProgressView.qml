import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The summary's progress: a headline, the job's sentence, the stage rows, the overall bar with its
// percentage over the active stage's bar, and the one button of the moment, which Enter presses.
// The C++ window fills the texts, the rows and the bars and hears the press.
Item {
    id: root
    objectName: "Root"

    property string headline
    property string message
    // One entry per stage row: its "text", whether it is "active" and its "accessible" name.
    property var stages: []

    signal actionClicked()

    implicitWidth: 380
    implicitHeight: panel.implicitHeight

    // The keys reach the root before any field has been clicked into.
    focus: true
    Keys.onReturnPressed: root.actionClicked()
    Keys.onEnterPressed: root.actionClicked()

    component Thin: ProgressBar {
        Layout.fillWidth: true
        Layout.preferredHeight: 4
        from: 0
        to: 1
    }

    Rectangle {
        id: panel
        objectName: "Panel"
        width: root.width
        implicitHeight: content.implicitHeight + 28
        radius: Look.radii.PanelRadius
        gradient: Look.brushes.PanelBrush

        ColumnLayout {
            id: content
            x: 16
            y: 14
            width: parent.width - 32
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
                objectName: "Message"
                Layout.fillWidth: true
                text: root.message
                font.pixelSize: 13
                wrapMode: Text.Wrap
                color: Look.brushes.ShortcutBrush
            }
            ColumnLayout {
                objectName: "Stages"
                Layout.fillWidth: true
                spacing: 3
                Repeater {
                    model: root.stages
                    Text {
                        textFormat: Text.PlainText
                        objectName: "Stage"
                        required property var modelData
                        Layout.fillWidth: true
                        text: modelData.text
                        font.pixelSize: 12
                        font.weight: modelData.active ? 600 : 400
                        wrapMode: Text.Wrap
                        color: Look.brushes.ItemBrush
                        Accessible.name: modelData.accessible
                    }
                }
            }
            ColumnLayout {
                objectName: "Bars"
                Layout.fillWidth: true
                spacing: 4
                Thin { objectName: "Bar" }
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        textFormat: Text.PlainText
                        objectName: "Percent"
                        font.pixelSize: 11
                        color: Look.brushes.HintBrush
                    }
                    Item { Layout.fillWidth: true }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "Elapsed"
                        font.pixelSize: 11
                        color: Look.brushes.HintBrush
                    }
                }
                // Two bars, one shown at a time: a drawn bar that changes between running and
                // measured leaves scene-graph nodes behind in the software renderer.
                Item {
                    id: stageBar
                    objectName: "StageBar"
                    property bool indeterminate
                    property real value
                    Layout.fillWidth: true
                    Layout.preferredHeight: 4

                    ProgressBar {
                        anchors.fill: parent
                        visible: stageBar.indeterminate
                        indeterminate: true
                    }
                    Thin {
                        anchors.fill: parent
                        visible: !stageBar.indeterminate
                        value: stageBar.value
                    }
                }
            }
            RowLayout {
                objectName: "Buttons"
                Layout.alignment: Qt.AlignRight
                spacing: 8
                Button {
                    objectName: "Action"
                    onClicked: root.actionClicked()
                }
            }
        }
    }
}
