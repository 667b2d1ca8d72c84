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

    // The "ⓘ" drawn as a ring and a letter: not every font has the glyph.
    Rectangle {
        anchors.centerIn: parent
        width: 14
        height: 14
        radius: 7
        color: "transparent"
        border.width: 1
        border.color: help.view.brush("HintBrush")
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: "i"
            font.pixelSize: 10
            font.weight: 600
            color: help.view.brush("HintBrush")
        }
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
