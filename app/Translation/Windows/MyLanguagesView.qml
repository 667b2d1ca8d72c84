import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The card of the chosen translation languages: one row per language with its status and action,
// the add button, and the total line. The C++ section gives the rows and hears the presses.
Rectangle {
    id: root
    objectName: "Root"

    // [{code, name, status, action, remove}]; an empty action or remove text shows no button.
    property var rows: []
    property string addText
    property string totalText
    property string total

    signal actionClicked(string code)
    signal removeClicked(string code)
    signal addClicked()

    // A brush the look lacks is opaque grey.
    function brush(key) {
        const found = Look.brushes[key];
        return found === undefined ? "#FF808080" : found;
    }

    implicitWidth: 420
    implicitHeight: content.implicitHeight + 24
    radius: 10
    color: brush("CardBrush")

    ColumnLayout {
        id: content
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 8

        Repeater {
            model: root.rows
            delegate: RowLayout {
                required property var modelData
                objectName: "Language_" + modelData.code
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        objectName: "Name"
                        text: modelData.name
                        font.pixelSize: 14
                        color: root.brush("ItemBrush")
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "Status"
                        Layout.fillWidth: true
                        visible: modelData.status !== ""
                        text: modelData.status
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        color: root.brush("HintBrush")
                    }
                }
                Button {
                    objectName: "Action"
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    visible: modelData.action !== ""
                    text: modelData.action
                    onClicked: root.actionClicked(modelData.code)
                }
                Button {
                    objectName: "Remove"
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    visible: modelData.remove !== ""
                    text: "✕"
                    font.pixelSize: 12
                    Controls.ToolTip.text: modelData.remove
                    Controls.ToolTip.visible: hovered
                    Accessible.name: modelData.remove
                    onClicked: root.removeClicked(modelData.code)
                }
            }
        }
        Button {
            objectName: "Add"
            text: root.addText
            onClicked: root.addClicked()
        }
        RowLayout {
            spacing: 6
            Text { textFormat: Text.PlainText; objectName: "TotalLabel"; text: root.totalText; font.pixelSize: 12; color: root.brush("HintBrush") }
            Text {
                textFormat: Text.PlainText
                objectName: "Total"
                Layout.fillWidth: true
                text: root.total
                font.pixelSize: 12
                wrapMode: Text.Wrap
                color: root.brush("HintBrush")
            }
        }
    }
}
