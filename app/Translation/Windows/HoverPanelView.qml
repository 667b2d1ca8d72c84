import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The hover panel: the language pickers, the original text, the detected source, the improvement
// switch, the translation, the note when the improvement was not applied, and refresh, pin and
// close. The C++ window fills the texts and hears every press; the panel decides nothing.
Item {
    id: root
    objectName: "Root"

    property string aiImproveText
    property string pinText
    property string pinTooltip
    property string refreshTooltip
    property string closeName
    // The pin button's back: the look's key, set by the window as the pin state changes.
    property string pinBrush: "OkBackBrush"

    signal refreshClicked()
    signal pinClicked()
    signal dismissClicked()
    signal aiToggled(bool on)

    implicitWidth: 420
    implicitHeight: panel.implicitHeight

    // A brush the look lacks is opaque grey.
    function brush(key) {
        const found = Look.brushes[key];
        return found === undefined ? "#FF808080" : found;
    }

    Rectangle {
        id: panel
        objectName: "Panel"
        width: root.width
        implicitHeight: content.implicitHeight + 24
        radius: Look.radii.PanelRadius
        gradient: Look.brushes.PanelBrush

        ColumnLayout {
            id: content
            x: 14
            y: 12
            width: parent.width - 28
            spacing: 8

            RowLayout {
                spacing: 6
                ComboBox {
                    objectName: "FromPicker"
                    font.pixelSize: 11
                    Layout.minimumWidth: 110
                }
                Text {
                    textFormat: Text.PlainText
                    text: "→"
                    font.pixelSize: 11
                    Layout.alignment: Qt.AlignVCenter
                    color: root.brush("VersionBrush")
                }
                ComboBox {
                    objectName: "ToPicker"
                    font.pixelSize: 11
                    Layout.minimumWidth: 110
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "OriginalLabel"
                Layout.fillWidth: true
                font.pixelSize: 11
                wrapMode: Text.Wrap
                color: root.brush("CaptionBrush")
            }
            Text {
                textFormat: Text.PlainText
                objectName: "DetectedSource"
                Layout.fillWidth: true
                visible: false
                font.pixelSize: 11
                font.italic: true
                wrapMode: Text.Wrap
                color: root.brush("VersionBrush")
            }
            CheckBox {
                objectName: "ImproveAi"
                text: root.aiImproveText
                onCheckStateChanged: root.aiToggled(checkState === Qt.Checked)
            }
            Text {
                textFormat: Text.PlainText
                objectName: "Translation"
                Layout.fillWidth: true
                font.pixelSize: 15
                wrapMode: Text.Wrap
                color: root.brush("ItemBrush")
            }
            Text {
                textFormat: Text.PlainText
                objectName: "Fallback"
                Layout.fillWidth: true
                visible: false
                font.pixelSize: 11
                wrapMode: Text.Wrap
                color: root.brush("PaidBrush")
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 6
                PanelButton {
                    objectName: "Refresh"
                    text: "↻"
                    tooltip: root.refreshTooltip
                    back: root.brush("HoverBrush")
                    fore: root.brush("CaptionBrush")
                    onClicked: root.refreshClicked()
                }
                PanelButton {
                    objectName: "Pin"
                    text: root.pinText
                    tooltip: root.pinTooltip
                    horizontal: 8
                    back: root.brush(root.pinBrush)
                    fore: root.brush("OkBrush")
                    onClicked: root.pinClicked()
                }
                PanelButton {
                    objectName: "Dismiss"
                    text: "✕"
                    tooltip: ""
                    accessibleName: root.closeName
                    back: root.brush("HoverBrush")
                    fore: root.brush("CaptionBrush")
                    onClicked: root.dismissClicked()
                }
            }
        }
    }
}
