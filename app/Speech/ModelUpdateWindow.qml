import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The question whether to install an offered recognition model update now or later.
Rectangle {
    id: surface
    objectName: "Surface"

    signal laterClicked()
    signal updateClicked()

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
        }
        TextBlock {
            objectName: "Message"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12
            Button {
                objectName: "Later"
                onClicked: surface.laterClicked()
            }
            Button {
                objectName: "Update"
                onClicked: surface.updateClicked()
            }
        }
    }
}
