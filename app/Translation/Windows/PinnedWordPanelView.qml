import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// The alternatives of a word picked in the pinned translation: one wrapping text that scrolls.
Rectangle {
    id: root
    objectName: "Root"

    property string text

    function brush(key) {
        const found = Look.brushes[key];
        return found === undefined ? "#FF808080" : found;
    }

    color: brush("ContentBrush")

    Controls.ScrollView {
        anchors.fill: parent
        anchors.margins: 16
        contentWidth: availableWidth

        Text {
            textFormat: Text.PlainText
            objectName: "Text"
            width: parent.width
            text: root.text
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: root.brush("ItemBrush")
        }
    }
}
