import QtQuick
import QtQuick.Controls.Basic as Controls

// The wizard's main button: the selection colour, heavier text.
Controls.Button {
    id: button

    leftPadding: 22
    rightPadding: 22
    topPadding: 9
    bottomPadding: 9
    font.pixelSize: 14
    font.weight: 600

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.enabled ? Kit.brush("SelectedTextBrush") : Kit.brush("DisabledBrush")
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 6
        color: !button.enabled ? Kit.brush("SeparatorBrush")
             : button.pressed ? Kit.brush("SelectedBrush")
             : button.hovered ? Kit.brush("PanelBorderBrush")
             : Kit.brush("SelectedBrush")
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
