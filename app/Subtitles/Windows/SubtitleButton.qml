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
    // An icon of the module's "icons" folder, drawn instead of the text when set.
    property string glyph

    leftPadding: 4
    rightPadding: 4
    topPadding: 3
    bottomPadding: 3
    font.pixelSize: size
    Accessible.name: accessibleName
    Controls.ToolTip.text: tooltip
    Controls.ToolTip.visible: tooltip !== "" && hovered

    contentItem: Item {
        implicitWidth: button.glyph === "" ? label.implicitWidth : 16
        implicitHeight: label.implicitHeight
        Text {
            textFormat: Text.PlainText
            id: label
            anchors.fill: parent
            visible: button.glyph === ""
            text: button.text
            font: button.font
            color: button.fore
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        Image {
            anchors.centerIn: parent
            visible: button.glyph !== ""
            source: button.glyph === "" ? "" : "icons/" + button.glyph + ".svg"
            sourceSize.width: 16
            sourceSize.height: 16
        }
    }
    background: Rectangle {
        radius: Look.radii.RowRadius
        color: button.checked ? Qt.lighter(button.back, 1.8) : button.back
    }
}
