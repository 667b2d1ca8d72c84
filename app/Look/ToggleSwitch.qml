import QtQuick
import QtQuick.Controls.Basic as Controls

// An on/off switch in the program's look: its track and knob take the look's toggle colours by state.
Controls.Switch {
    id: toggle

    // "On" or "Off", then "PointerOver", "Pressed" or "Disabled".
    readonly property string lookState: (checked ? "On" : "Off")
                                        + (!enabled ? "Disabled" : pressed ? "Pressed" : hovered ? "PointerOver" : "")

    function partColor(part) { return Look.colors["ToggleSwitch" + part + lookState]; }

    font.pixelSize: Look.fontSizes.ItemSize

    indicator: Rectangle {
        objectName: "Track"
        implicitWidth: 40
        implicitHeight: 20
        x: toggle.leftPadding
        y: toggle.topPadding + (toggle.availableHeight - height) / 2
        radius: height / 2
        color: toggle.partColor("Fill")
        border.width: 1
        border.color: toggle.partColor("Stroke")

        Rectangle {
            objectName: "Knob"
            width: 12
            height: 12
            radius: 6
            y: (parent.height - height) / 2
            x: toggle.checked ? parent.width - width - 4 : 4
            color: toggle.partColor("KnobFill")
        }
    }
    contentItem: Text {
        leftPadding: toggle.indicator.width + toggle.spacing
        text: toggle.text
        font: toggle.font
        color: Look.brushes.ItemBrush
        verticalAlignment: Text.AlignVCenter
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
