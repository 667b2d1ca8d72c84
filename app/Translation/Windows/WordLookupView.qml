import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The word look-up: a headline with refresh, the saved phrases, the direction with a swap between
// the pickers, the input beside its translation, and a hint line. The C++ window fills the texts
// and hears every press and edit.
Item {
    id: root
    objectName: "Root"

    property string headline
    property string refreshTooltip
    property string chooseTooltip
    property string loadTooltip
    property string saveTooltip
    property string deleteTooltip
    property string swapTooltip
    property var presetNames: []
    property bool presetsEnabled: false

    signal refreshClicked()
    signal swapClicked()
    signal loadClicked()
    signal saveClicked()
    signal deleteClicked()
    signal inputEdited()

    implicitWidth: 560
    implicitHeight: panel.implicitHeight

    // A brush the look lacks is opaque grey.
    function brush(key) {
        const found = Look.brushes[key];
        return found === undefined ? "#FF808080" : found;
    }

    component Glyph: PanelButton {
        horizontal: 8
        Layout.leftMargin: 6
        back: root.brush("HoverBrush")
        fore: root.brush("CaptionBrush")
    }

    component Pane: TextArea {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.minimumHeight: 180
        Layout.maximumHeight: 360
        Layout.preferredHeight: Math.max(180, Math.min(360, implicitHeight))
        font.pixelSize: 14
        wrapMode: TextEdit.Wrap
        verticalAlignment: TextEdit.AlignTop
        leftPadding: 8
        rightPadding: 8
        topPadding: 6
        bottomPadding: 6
        background: Rectangle { color: root.brush("LevelTrackBrush") }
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
                Layout.fillWidth: true
                Text {
                    textFormat: Text.PlainText
                    objectName: "Headline"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: root.headline
                    font.pixelSize: 13
                    font.weight: 600
                    color: root.brush("ItemBrush")
                }
                PanelButton {
                    objectName: "Refresh"
                    Layout.leftMargin: 6
                    text: "↻"
                    tooltip: root.refreshTooltip
                    back: root.brush("HoverBrush")
                    fore: root.brush("CaptionBrush")
                    onClicked: root.refreshClicked()
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 0
                ComboBox {
                    objectName: "Presets"
                    Layout.fillWidth: true
                    font.pixelSize: 12
                    model: root.presetNames
                    enabled: root.presetsEnabled
                    Controls.ToolTip.text: root.chooseTooltip
                    Controls.ToolTip.visible: hovered
                }
                Glyph {
                    objectName: "Load"
                    text: "⬅"
                    tooltip: root.loadTooltip
                    enabled: root.presetsEnabled
                    onClicked: root.loadClicked()
                }
                Glyph {
                    objectName: "Save"
                    text: "💾"
                    iconFile: "icons/save.svg"
                    tooltip: root.saveTooltip
                    onClicked: root.saveClicked()
                }
                Glyph {
                    objectName: "Delete"
                    text: "🗑"
                    iconFile: "icons/delete.svg"
                    tooltip: root.deleteTooltip
                    enabled: root.presetsEnabled
                    onClicked: root.deleteClicked()
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 0
                ComboBox {
                    objectName: "FromPicker"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    font.pixelSize: 12
                }
                Glyph {
                    objectName: "Swap"
                    Layout.rightMargin: 6
                    text: "⇅"
                    tooltip: root.swapTooltip
                    onClicked: root.swapClicked()
                }
                ComboBox {
                    objectName: "ToPicker"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    font.pixelSize: 12
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Pane {
                    objectName: "Input"
                    color: root.brush("ItemBrush")
                    onTextChanged: root.inputEdited()
                }
                Pane {
                    objectName: "Output"
                    readOnly: true
                    color: root.brush("CaptionBrush")
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "Hint"
                Layout.fillWidth: true
                font.pixelSize: 11
                wrapMode: Text.Wrap
                color: root.brush("VersionBrush")
            }
        }
    }
}
