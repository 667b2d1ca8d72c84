import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The meeting offer: a headline, the message naming the application, and Decline beside Start.
// Enter presses Start and Escape presses Decline. The C++ window fills the texts and hears the
// presses.
Rectangle {
    id: root
    objectName: "Root"

    property string headline
    property string message
    property string startText
    property string declineText

    signal startClicked()
    signal declineClicked()

    implicitWidth: 380
    implicitHeight: content.implicitHeight + 40
    color: Look.brushes.ContentBrush
    focus: true

    Keys.onReturnPressed: root.startClicked()
    Keys.onEnterPressed: root.startClicked()
    Keys.onEscapePressed: root.declineClicked()

    ColumnLayout {
        id: content
        x: 24
        y: 20
        width: parent.width - 48
        spacing: 14

        Text {
            textFormat: Text.PlainText
            objectName: "Headline"
            Layout.fillWidth: true
            text: root.headline
            font.pixelSize: 16
            font.weight: 600
            wrapMode: Text.Wrap
            color: Look.brushes.HeadingBrush
        }
        Text {
            textFormat: Text.PlainText
            objectName: "Message"
            Layout.fillWidth: true
            text: root.message
            font.pixelSize: 13
            wrapMode: Text.Wrap
            color: Look.brushes.ItemBrush
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "Decline"
                text: root.declineText
                onClicked: root.declineClicked()
            }
            Button {
                objectName: "Start"
                text: root.startText
                onClicked: root.startClicked()
            }
        }
    }
}
