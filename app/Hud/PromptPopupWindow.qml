import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// The voice prompt's popup: the recognised prompt to edit, paste into, send or drop.
Rectangle {
    id: panel
    objectName: "Panel"

    property color panelColor: "#F2202124"
    property color itemColor: "#FFF1F1F1"
    property color fieldColor: "#FF303134"
    property color hintColor: "#FF9AA0A6"
    signal pasteClicked()
    signal cancelClicked()
    signal sendClicked()

    width: 480
    implicitHeight: stack.implicitHeight + 24
    radius: 10
    color: panel.panelColor

    ColumnLayout {
        id: stack
        x: 14
        y: 12
        width: panel.width - 28
        spacing: 8

        Text {
            textFormat: Text.PlainText
            objectName: "Headline"
            font.pixelSize: 14
            font.weight: 600
            color: panel.itemColor
            Layout.fillWidth: true
        }
        TextArea {
            objectName: "Text"
            Layout.fillWidth: true
            Layout.minimumHeight: 72
            font.pixelSize: 14
            wrapMode: TextEdit.Wrap
            color: panel.itemColor
            background: Rectangle { color: panel.fieldColor; radius: 6 }
            // The keys the hint names: Ctrl+Enter sends, Escape drops.
            Keys.onPressed: (event) => {
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && (event.modifiers & Qt.ControlModifier)) {
                    event.accepted = true
                    panel.sendClicked()
                } else if (event.key === Qt.Key_Escape) {
                    event.accepted = true
                    panel.cancelClicked()
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                textFormat: Text.PlainText
                objectName: "Hint"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                font.pixelSize: 11
                color: panel.hintColor
                elide: Text.ElideRight
            }
            Controls.Button {
                objectName: "Paste"
                font.pixelSize: 12
                onClicked: panel.pasteClicked()
            }
            Controls.Button {
                objectName: "Cancel"
                font.pixelSize: 12
                onClicked: panel.cancelClicked()
            }
            Controls.Button {
                objectName: "Send"
                font.pixelSize: 12
                highlighted: true
                onClicked: panel.sendClicked()
            }
        }
    }
}
