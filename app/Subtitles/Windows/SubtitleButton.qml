import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// A small square button of the subtitle windows: a glyph on a rounded back, with its tooltip and
// accessible name.
Controls.Button {
    id: button

    property string tooltip
    property string accessibleName: tooltip
    property color back
    property color fore
    property int size: 15

    leftPadding: 4
    rightPadding: 4
    topPadding: 3
    bottomPadding: 3
    font.pixelSize: size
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
        color: button.checked ? Qt.lighter(button.back, 1.8) : button.back
    }
}
