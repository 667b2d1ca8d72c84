import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// The small "ⓘ" button of a label or heading: clicking it, or the pointer entering it, opens its
// help beside it (once, while it stays open).
Item {
    id: help

    property string text
    property string name
    property Item view

    objectName: "HelpButton"
    implicitWidth: 20
    implicitHeight: 20
    Accessible.role: Accessible.Button
    Accessible.name: help.name

    function open() {
        if (!flyout.opened) flyout.open();
    }

    Text {
        anchors.centerIn: parent
        text: "ⓘ"
        font.pixelSize: 12
        color: help.view.brush("HintBrush")
    }
    TapHandler { onTapped: help.open() }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: if (hovered) help.open()
    }

    Controls.Popup {
        id: flyout
        objectName: "HelpFlyout"
        x: help.width + 4
        y: 0
        padding: 10
        width: Math.min(320 + leftPadding + rightPadding, implicitWidth)
        background: Rectangle { color: help.view.brush("CardBrush"); border.color: help.view.brush("SeparatorBrush"); radius: 6 }
        contentItem: Text {
            text: help.text
            font.pixelSize: 12
            color: help.view.brush("ItemBrush")
            wrapMode: Text.Wrap
        }
    }
}
