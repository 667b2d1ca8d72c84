import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The voice prompt's popup: the recognised prompt to edit, paste into, send or drop, drawn with
// the program's look.
Item {
    id: root
    objectName: "Root"

    signal pasteClicked()
    signal cancelClicked()
    signal sendClicked()

    width: 480
    implicitHeight: panel.implicitHeight

    Rectangle {
        id: panel
        objectName: "Panel"
        width: root.width
        implicitHeight: stack.implicitHeight + 24
        radius: Look.radii.PanelRadius
        gradient: Look.brushes.PanelBrush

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
                color: Look.brushes.ItemBrush
                Layout.fillWidth: true
            }
            TextArea {
                objectName: "Text"
                Layout.fillWidth: true
                Layout.minimumHeight: 72
                font.pixelSize: 14
                wrapMode: TextEdit.Wrap
                color: Look.brushes.ItemBrush
                background: Rectangle { color: Look.brushes.HoverBrush; radius: Look.radii.RowRadius; border.width: 0 }
                // The keys the hint names: Ctrl+Enter sends, Escape drops.
                Keys.onPressed: (event) => {
                    if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && (event.modifiers & Qt.ControlModifier)) {
                        event.accepted = true
                        root.sendClicked()
                    } else if (event.key === Qt.Key_Escape) {
                        event.accepted = true
                        root.cancelClicked()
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
                    color: Look.brushes.VersionBrush
                    // Wraps beside the buttons: the longer languages' hint would not fit one line.
                    wrapMode: Text.Wrap
                }
                Button {
                    objectName: "Paste"
                    font.pixelSize: 12
                    onClicked: root.pasteClicked()
                }
                Button {
                    objectName: "Cancel"
                    font.pixelSize: 12
                    onClicked: root.cancelClicked()
                }
                Button {
                    objectName: "Send"
                    font.pixelSize: 12
                    onClicked: root.sendClicked()
                }
            }
        }
    }
}
