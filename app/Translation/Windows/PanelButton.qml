import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// A small panel button: a text on a rounded back, with its tooltip and accessible name.
Controls.Button {
    id: button

    property string tooltip
    property string accessibleName: tooltip
    property int horizontal: 6
    property color back
    property color fore

    leftPadding: horizontal
    rightPadding: horizontal
    topPadding: 2
    bottomPadding: 2
    font.pixelSize: 12
    Accessible.name: accessibleName
    Controls.ToolTip.text: tooltip
    Controls.ToolTip.visible: tooltip !== "" && hovered

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.fore
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: Look.radii.RowRadius
        color: button.back
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
