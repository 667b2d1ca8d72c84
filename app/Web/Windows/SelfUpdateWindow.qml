import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The question whether to install an offered build of the program now or later.
Rectangle {
    id: surface
    objectName: "Surface"

    property string title
    property string notes
    property string laterText
    property string installText

    signal laterClicked()
    signal installClicked()

    width: 480
    implicitHeight: stack.implicitHeight + 48
    color: Look.brushes.ContentBrush

    ColumnLayout {
        id: stack
        x: 24
        y: 24
        width: surface.width - 48
        spacing: 16

        TextBlock {
            objectName: "Title"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 18
            text: surface.title
        }
        // The feed's notes are not signed: shown as plain text only.
        TextBlock {
            objectName: "Notes"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            visible: surface.notes.length > 0
            text: surface.notes
        }
        RowLayout {
            spacing: 12
            Button {
                objectName: "Later"
                text: surface.laterText
                onClicked: surface.laterClicked()
            }
            Button {
                objectName: "Install"
                text: surface.installText
                onClicked: surface.installClicked()
            }
        }
    }
}
