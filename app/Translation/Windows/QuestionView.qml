import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// A short question over its owner window: a headline, an optional message or a name field, and
// the cancel and confirm buttons. Return confirms and Escape cancels, from the name box too. The
// C++ question hears the answer.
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

    // The name prompt is the narrower of the two questions, with tighter margins.
    readonly property int sideMargin: asksName ? 16 : 24
    readonly property int topMargin: asksName ? 16 : 20

    implicitWidth: asksName ? 340 : 380
    implicitHeight: content.implicitHeight + 2 * topMargin
    color: brush("CardBrush")
    focus: !asksName

    Keys.onReturnPressed: root.confirmed(nameField.text)
    Keys.onEnterPressed: root.confirmed(nameField.text)
    Keys.onEscapePressed: root.cancelled()

    // A column, not a layout: a layout keeps the one-line height of a message before its width
    // wraps it, and the window would then cut the buttons' margin.
    Column {
        id: content
        x: root.sideMargin
        y: root.topMargin
        width: parent.width - 2 * root.sideMargin
        spacing: root.asksName ? 12 : 14

        Text {
            textFormat: Text.PlainText
            objectName: "Title"
            width: parent.width
            text: root.title
            font.pixelSize: root.asksName ? 14 : 16
            font.weight: 600
            wrapMode: Text.Wrap
            color: root.brush("ItemBrush")
        }
        Text {
            textFormat: Text.PlainText
            objectName: "Message"
            width: parent.width
            visible: root.message !== ""
            text: root.message
            font.pixelSize: 13
            wrapMode: Text.Wrap
            color: root.brush("HintBrush")
        }
        TextField {
            id: nameField
            objectName: "Name"
            width: parent.width
            visible: root.asksName
            focus: root.asksName
            font.pixelSize: 13
            onAccepted: root.confirmed(text)
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "Cancel"
                text: root.cancelText
                onClicked: root.cancelled()
            }
            Button {
                objectName: "Confirm"
                text: root.confirmText
                onClicked: root.confirmed(nameField.text)
            }
        }
    }
}
