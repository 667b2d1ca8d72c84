import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The end countdown: a rounded panel with a headline, the seconds left and Continue. The C++
// window fills the texts and hears the press.
Item {
    id: root
    objectName: "Root"

    property string headline
    property string message
    property string continueText

    signal continueClicked()

    implicitWidth: 340
    implicitHeight: panel.implicitHeight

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
            Button {
                objectName: "Continue"
                Layout.alignment: Qt.AlignRight
                text: root.continueText
                onClicked: root.continueClicked()
            }
        }
    }
}
