import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The live subtitles panel: the source at the top left, the actions at the top right, the rows of
// subtitles (original and translation pieces) or a notice, and the translation status at the
// bottom. The C++ window fills every text and hears every press.
Item {
    id: root
    objectName: "Root"

    property string sourceText
    property string sourceName
    property string sourceTooltip
    property var rowsModel
    property string noticeText
    property bool noticeVisible: false
    property bool statusVisible: false
    property string statusText
    property string actionText
    property color backdrop: "#FF000000"
    property real originalSize: 18
    property real translationSize: 15
    property color originalColor: "#FFF2F4F8"
    property color translationColor: "#FF9AA4B2"
    property string originalFamily
    property string translationFamily
    property string copyIcon: "copy"
    property string copyName
    property string copyTooltip
    property string lookupName
    property string lookupTooltip
    property string recordName
    property string recordTooltip
    property string gearTooltip
    property string minimizeName
    property string minimizeTooltip
    property string stopName
    property string stopGlyph: "■"
    property bool meetingVisible: false
    property string meetingBadge
    property bool meetingRecording: true
    property string meetingStatus
    property string meetingChannels
    property string meetingOverload
    property string stopTooltip

    signal sourceClicked()
    signal lookupClicked()
    signal copyClicked()
    signal recordToggled(bool on)
    signal gearClicked()
    signal minimizeClicked()
    signal stopClicked()
    signal downloadClicked()
    signal moveAsked()
    signal resizeAsked()

    // A brush the look lacks is opaque grey.
    function brush(key) {
        const found = Look.brushes[key];
        return found === undefined ? "#FF808080" : found;
    }
    function scrollToEnd() { lines.positionViewAtEnd(); }

    component Action: SubtitleButton {
        implicitWidth: 30
        implicitHeight: 30
        back: root.brush("HoverBrush")
        fore: root.brush("TitleBrush")
    }

    MouseArea {
        anchors.fill: parent
        onPressed: root.moveAsked()
    }

    Rectangle {
        objectName: "Backdrop"
        anchors.fill: parent
        radius: Look.radii.PanelRadius
        color: root.backdrop
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Controls.Button {
                id: source
                objectName: "Source"
                leftPadding: 8
                rightPadding: 8
                topPadding: 3
                bottomPadding: 3
                Accessible.name: root.sourceName
                Controls.ToolTip.text: root.sourceTooltip
                Controls.ToolTip.visible: hovered
                onClicked: root.sourceClicked()
                contentItem: Row {
                    spacing: 4
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        source: "icons/source.svg"
                        sourceSize.width: 14
                        sourceSize.height: 14
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "SourceText"
                        text: root.sourceText
                        font.pixelSize: 13
                        color: root.brush("TitleBrush")
                    }
                }
                background: Rectangle { radius: Look.radii.RowRadius; color: root.brush("HoverBrush") }
            }
            Item { Layout.fillWidth: true }
            Row {
                objectName: "Actions"
                spacing: 6
                Action {
                    objectName: "Lookup"; glyph: "lookup"
                    accessibleName: root.lookupName; tooltip: root.lookupTooltip
                    onClicked: root.lookupClicked()
                }
                Action {
                    objectName: "Copy"; glyph: root.copyIcon
                    accessibleName: root.copyName; tooltip: root.copyTooltip
                    onClicked: root.copyClicked()
                }
                Action {
                    objectName: "Record"; text: "≡"; checkable: true
                    accessibleName: root.recordName; tooltip: root.recordTooltip
                    onToggled: root.recordToggled(checked)
                }
                Action {
                    objectName: "Gear"; text: "⚙"
                    accessibleName: root.gearTooltip; tooltip: root.gearTooltip
                    onClicked: root.gearClicked()
                }
                Action {
                    objectName: "Minimize"; text: "—"
                    accessibleName: root.minimizeName; tooltip: root.minimizeTooltip
                    onClicked: root.minimizeClicked()
                }
                // Keeps Stop, which may end a meeting, apart from Minimize.
                Item { width: 4; height: 1 }
                Action {
                    objectName: "Stop"; text: root.stopGlyph
                    back: root.brush("DangerBackBrush"); fore: root.brush("DangerBrush")
                    accessibleName: root.stopName; tooltip: root.stopTooltip
                    onClicked: root.stopClicked()
                }
            }
        }

        Column {
            objectName: "MeetingRow"
            visible: root.meetingVisible
            spacing: 4
            Row {
                spacing: 8
                Rectangle {
                    objectName: "MeetingDot"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: root.meetingRecording ? "#FFF26D6D" : "#FF7C8492"
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "MeetingBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.meetingBadge
                    font.pixelSize: 14
                    font.weight: 600
                    color: root.brush("ItemBrush")
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "MeetingStatusText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.meetingStatus
                    font.pixelSize: 12
                    color: root.brush("ShortcutBrush")
                }
            }
            Row {
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    objectName: "MeetingParticipants"
                    text: root.meetingChannels
                    font.pixelSize: 12
                    color: root.brush("VersionBrush")
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "MeetingOverload"
                    visible: root.meetingOverload !== ""
                    text: root.meetingOverload
                    font.pixelSize: 12
                    color: root.brush("DangerBrush")
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                id: lines
                objectName: "Lines"
                anchors.fill: parent
                clip: true
                model: root.rowsModel
                Controls.ScrollBar.vertical: Controls.ScrollBar {
                    id: linesBar
                    objectName: "LinesScrollBar"
                    policy: Controls.ScrollBar.AsNeeded
                }
                // A row's pieces: originals and translations in their looks, a meeting line's speaker
                // label first, or the participants' live words as the last row.
                delegate: Column {
                    required property var pieces
                    width: lines.width
                    spacing: 2
                    bottomPadding: pieces.length > 0 && pieces[0].kind === "liveLabel" ? 0 : 6
                    Repeater {
                        model: pieces
                        Text {
                            textFormat: Text.PlainText
                            required property var modelData
                            readonly property bool plain: modelData.kind === "live" || modelData.kind === "liveLabel"
                            readonly property bool original: modelData.kind === "original" || modelData.kind === "label"
                            width: lines.width
                            text: modelData.text
                            wrapMode: Text.Wrap
                            color: plain ? root.brush("TitleBrush")
                                         : original ? root.originalColor : root.translationColor
                            font.pixelSize: modelData.kind === "label" || modelData.kind === "liveLabel" ? 12
                                            : modelData.kind === "translation" ? root.translationSize : root.originalSize
                            font.weight: modelData.kind === "label" ? 600 : Font.Normal
                            font.family: plain ? Qt.application.font.family
                                               : (original ? root.originalFamily : root.translationFamily)
                                                 || Qt.application.font.family
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "Notice"
                anchors.fill: parent
                visible: root.noticeVisible
                text: root.noticeText
                font.pixelSize: 14
                color: root.brush("ShortcutBrush")
                wrapMode: Text.Wrap
            }
            // The lines are no control: a press on them moves the window as one on the margins
            // does, instead of dragging the list. The wheel passes through to the list, and the
            // scroll bar beside them keeps its presses.
            MouseArea {
                anchors.fill: parent
                anchors.rightMargin: linesBar.width
                onPressed: root.moveAsked()
            }
        }

        RowLayout {
            objectName: "TranslationStatusRow"
            Layout.fillWidth: true
            visible: root.statusVisible
            Text {
                textFormat: Text.PlainText
                objectName: "TranslationStatusText"
                Layout.fillWidth: true
                text: root.statusText
                font.pixelSize: 12
                color: root.brush("CaptionBrush")
                wrapMode: Text.Wrap
            }
            SubtitleButton {
                objectName: "TranslationStatusAction"
                visible: root.actionText !== ""
                text: root.actionText
                size: 12
                leftPadding: 8
                rightPadding: 8
                back: root.brush("HoverBrush")
                fore: root.brush("CaptionBrush")
                onClicked: root.downloadClicked()
            }
        }
    }

    Item {
        objectName: "ResizeGrip"
        width: 18
        height: 18
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 2
        anchors.bottomMargin: 2
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: "⋰"
            font.pixelSize: 14
            color: root.brush("ShortcutBrush")
            rotation: -45
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.SizeFDiagCursor
            onPressed: root.resizeAsked()
        }
    }
}
