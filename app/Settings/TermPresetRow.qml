import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// One term preset: its name, the choice of it, the general terms' switch on the general preset,
// its count of terms and its delete button; a press elsewhere on the row opens or closes its terms
// table, drawn under it while open.
Column {
    id: preset

    property var block
    property Item view

    spacing: 6

    Rectangle {
        objectName: "Preset_" + preset.block.id
        width: preset.width
        implicitHeight: line.implicitHeight + 8
        radius: Look.radii.RowRadius
        color: pointer.hovered ? preset.view.brush("HoverBrush") : "transparent"

        TapHandler { onTapped: preset.view.controller.act(preset.block.press, true) }
        HoverHandler { id: pointer; cursorShape: Qt.PointingHandCursor }

        RowLayout {
            id: line
            x: 4
            width: parent.width - 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: preset.block.name
                font.pixelSize: 14
                color: preset.view.brush("ItemBrush")
                elide: Text.ElideRight
            }
            RadioButton {
                objectName: "Choose"
                Controls.ButtonGroup.group: preset.view.termPresetGroup
                checked: preset.block.chosen
                Accessible.name: preset.block.name
                onToggled: if (checked) preset.view.controller.act(preset.block.choose, true)
            }
            CheckBox {
                objectName: "IncludesGeneral"
                visible: preset.block.isGeneral
                checked: preset.block.generalOn === true
                Accessible.name: preset.block.generalName === undefined ? "" : preset.block.generalName
                Controls.ToolTip.text: Accessible.name
                Controls.ToolTip.visible: hovered
                onToggled: preset.view.controller.act(preset.block.generalToggle, checked)
            }
            Text {
                textFormat: Text.PlainText
                objectName: "Count"
                text: preset.block.count
                font.pixelSize: 14
                color: preset.view.brush("ShortcutBrush")
            }
            Button {
                objectName: "Delete"
                visible: preset.block.forget !== undefined
                text: preset.block.deleteText === undefined ? "" : preset.block.deleteText
                onClicked: preset.view.controller.act(preset.block.forget, true)
            }
        }
    }

    Loader {
        active: preset.block.table !== undefined
        width: preset.width
        sourceComponent: TermsTable { table: preset.block.table; view: preset.view }
    }
}
