import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The speakers dialog: a headline, a notice, the rows the C++ window puts into `Rows`, the empty
// notice, Add, and Cancel beside Confirm. Enter confirms and Escape cancels.
Item {
    id: root
    objectName: "Root"

    property string headline
    property string notice
    property string emptyText
    property string addText
    property string cancelText
    property string confirmText

    signal addClicked()
    signal cancelClicked()
    signal confirmClicked()

    implicitWidth: 420
    implicitHeight: panel.implicitHeight

    // The keys reach the root before any field has been clicked into.
    focus: true
    Keys.onReturnPressed: root.confirmClicked()
    Keys.onEnterPressed: root.confirmClicked()
    Keys.onEscapePressed: root.cancelClicked()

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
                objectName: "Notice"
                Layout.fillWidth: true
                text: root.notice
                font.pixelSize: 11
                wrapMode: Text.Wrap
                color: Look.brushes.HintBrush
            }
            ColumnLayout {
                objectName: "Rows"
                Layout.fillWidth: true
                spacing: 6
                // The widest line count of the rows, which each row gives its own.
                readonly property real linesColumnWidth: {
                    let widest = 0
                    for (let i = 0; i < children.length; ++i) widest = Math.max(widest, children[i].linesImplicitWidth || 0)
                    return widest
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "Empty"
                Layout.fillWidth: true
                visible: false
                text: root.emptyText
                font.pixelSize: 13
                wrapMode: Text.Wrap
                color: Look.brushes.HintBrush
            }
            Button {
                objectName: "Add"
                Layout.alignment: Qt.AlignLeft
                font.pixelSize: 12
                text: root.addText
                onClicked: root.addClicked()
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                Button {
                    objectName: "Cancel"
                    font.pixelSize: 12
                    text: root.cancelText
                    onClicked: root.cancelClicked()
                }
                Button {
                    objectName: "Confirm"
                    font.pixelSize: 12
                    text: root.confirmText
                    onClicked: root.confirmClicked()
                }
            }
        }
    }
}
