import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// A small panel button: a text or an icon on a rounded back, with its tooltip and accessible name.
Controls.Button {
    id: button

    property string tooltip
    // An icon of the module ("icons/<name>.svg") drawn instead of the text, which stays the
    // button's glyph for those who read it.
    property string iconFile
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

    contentItem: Item {
        implicitWidth: button.iconFile === "" ? label.implicitWidth : button.font.pixelSize + 2
        implicitHeight: label.implicitHeight
        Text {
            textFormat: Text.PlainText
            id: label
            anchors.fill: parent
            visible: button.iconFile === ""
            text: button.text
            font: button.font
            color: button.fore
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        Image {
            anchors.centerIn: parent
            visible: button.iconFile !== ""
            source: button.iconFile
            sourceSize: Qt.size(button.font.pixelSize + 2, button.font.pixelSize + 2)
        }
    }
    background: Rectangle {
        radius: Look.radii.RowRadius
        color: button.back
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
