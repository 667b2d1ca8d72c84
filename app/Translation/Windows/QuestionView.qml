import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// A short question over its owner window: a headline, an optional message or a name field, and
// the confirm and cancel buttons. The C++ question hears the answer.
Rectangle {
    id: root
    objectName: "Root"

    property string title
    property string message
    property bool asksName: false
    property string confirmText
    property string cancelText

    signal confirmed(string name)
    signal cancelled()

    function brush(key) {
        const found = Look.brushes[key];
        return found === undefined ? "#FF808080" : found;
    }

    implicitWidth: 360
    implicitHeight: content.implicitHeight + 32
    color: brush("CardBrush")

    ColumnLayout {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 10

        Text {
            textFormat: Text.PlainText
            objectName: "Title"
            Layout.fillWidth: true
            text: root.title
            font.pixelSize: 14
            font.weight: 600
            wrapMode: Text.Wrap
            color: root.brush("ItemBrush")
        }
        Text {
            textFormat: Text.PlainText
            objectName: "Message"
            Layout.fillWidth: true
            visible: root.message !== ""
            text: root.message
            font.pixelSize: 12
            wrapMode: Text.Wrap
            color: root.brush("HintBrush")
        }
        TextField {
            id: nameField
            objectName: "Name"
            Layout.fillWidth: true
            visible: root.asksName
            focus: root.asksName
            font.pixelSize: 13
            onAccepted: root.confirmed(text)
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "Confirm"
                text: root.confirmText
                onClicked: root.confirmed(nameField.text)
            }
            Button {
                objectName: "Cancel"
                text: root.cancelText
                onClicked: root.cancelled()
            }
        }
    }
}
