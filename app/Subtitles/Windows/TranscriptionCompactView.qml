import QtQuick
import Pelkovox.Look

// The small pill that stands in for the minimised subtitles window: a red dot, the elapsed time,
// restore and stop, and the translation status under them.
Item {
    id: root
    objectName: "Root"

    property string elapsed
    property string elapsedName
    property string restoreName
    property string stopName
    property bool statusVisible: false
    property string statusText

    signal restoreClicked()
    signal stopClicked()
    signal moveAsked()

    function brush(key) {
        const found = Look.brushes[key];
        return found === undefined ? "#FF808080" : found;
    }

    implicitWidth: pill.implicitWidth
    implicitHeight: pill.implicitHeight

    MouseArea {
        anchors.fill: parent
        onPressed: root.moveAsked()
    }

    Rectangle {
        id: pill
        anchors.fill: parent
        implicitWidth: content.implicitWidth + 20
        implicitHeight: content.implicitHeight + 12
        radius: 18
        gradient: Look.brushes.PanelBrush

        Column {
            id: content
            x: 10
            y: 6
            spacing: 2
            Row {
                spacing: 8
                Rectangle {
                    objectName: "Dot"
                    width: 8; height: 8; radius: 4
                    color: "#FFF26D6D"
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "Elapsed"
                    text: root.elapsed
                    font.pixelSize: 12
                    color: root.brush("CaptionBrush")
                    Accessible.name: root.elapsedName
                    anchors.verticalCenter: parent.verticalCenter
                }
                SubtitleButton {
                    objectName: "Restore"
                    text: "▣"; size: 12; leftPadding: 6; rightPadding: 6; topPadding: 2; bottomPadding: 2
                    accessibleName: root.restoreName
                    back: root.brush("HoverBrush"); fore: root.brush("CaptionBrush")
                    onClicked: root.restoreClicked()
                }
                SubtitleButton {
                    objectName: "Stop"
                    text: "■"; size: 12; leftPadding: 6; rightPadding: 6; topPadding: 2; bottomPadding: 2
                    accessibleName: root.stopName
                    back: root.brush("DangerBackBrush"); fore: root.brush("DangerBrush")
                    onClicked: root.stopClicked()
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "TranslationStatus"
                visible: root.statusVisible
                text: root.statusText
                width: Math.max(implicitWidth, 0)
                font.pixelSize: 11
                color: root.brush("ShortcutBrush")
                wrapMode: Text.Wrap
            }
        }
    }
}
