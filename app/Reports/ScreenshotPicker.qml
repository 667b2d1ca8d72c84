import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// Attached screenshots as thumbnails with a remove button each, and the ways to attach more:
// paste, choose files, a screen snip, or a drop onto the picker. The controller behind it owns
// every decision; this only shows its state and reports the user's gestures.
Item {
    id: picker

    property var texts: ({})
    // Image addresses of the attached screenshots, in order; an empty one has no thumbnail.
    property var thumbnails: []
    property bool full: false
    property bool canAttach: true
    property string status: ""

    signal pasteClicked()
    signal chooseFileClicked()
    signal snipClicked()
    signal removeClicked(int index)
    signal openClicked(int index)
    signal filesDropped(var urls)
    signal imageDropped(var bytes)

    Layout.fillWidth: true
    implicitHeight: pickerColumn.implicitHeight

    component PickerHint: Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Look.brushes.HintBrush
    }

    ColumnLayout {
        id: pickerColumn
        width: picker.width
        spacing: 8
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Look.brushes.ItemBrush
            text: picker.texts.attach || ""
        }
        Flow {
            objectName: "ScreenshotThumbnails"
            Layout.fillWidth: true
            visible: picker.thumbnails.length > 0
            Repeater {
                model: picker.thumbnails
                delegate: Item {
                    required property var modelData
                    required property int index
                    visible: modelData.length > 0
                    width: visible ? shot.width + 4 + 8 : 0
                    height: visible ? 84 + 4 + 8 : 0
                    Rectangle {
                        width: parent.width - 8
                        height: parent.height - 8
                        radius: 6
                        color: "#26000000"
                        Controls.Button {
                            objectName: "ScreenshotOpen." + index
                            x: 2
                            y: 2
                            padding: 0
                            flat: true
                            background: Rectangle { radius: 6; color: "transparent" }
                            Accessible.name: picker.texts.open || ""
                            Controls.ToolTip.text: picker.texts.open || ""
                            Controls.ToolTip.visible: hovered && Controls.ToolTip.text.length > 0
                            contentItem: Image {
                                id: shot
                                height: 84
                                fillMode: Image.PreserveAspectFit
                                sourceSize.height: 84
                                source: modelData
                            }
                            onClicked: picker.openClicked(index)
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                        }
                        Button {
                            objectName: "ScreenshotRemove." + index
                            anchors.top: parent.top
                            anchors.right: parent.right
                            anchors.topMargin: 2
                            anchors.rightMargin: 2
                            font.pixelSize: 11
                            leftPadding: 5
                            rightPadding: 5
                            topPadding: 1
                            bottomPadding: 1
                            text: "✕"
                            Accessible.name: picker.texts.remove || ""
                            Controls.ToolTip.text: picker.texts.remove || ""
                            Controls.ToolTip.visible: hovered && Controls.ToolTip.text.length > 0
                            onClicked: picker.removeClicked(index)
                        }
                    }
                }
            }
        }
        PickerHint {
            visible: picker.thumbnails.length > 0
            text: picker.texts.privacy || ""
        }
        Flow {
            objectName: "ScreenshotButtons"
            Layout.fillWidth: true
            visible: !picker.full
            spacing: 8
            Button {
                objectName: "reports.screenshot.paste"
                enabled: picker.canAttach
                text: picker.texts.paste || ""
                onClicked: picker.pasteClicked()
            }
            Button {
                objectName: "reports.screenshot.chooseFile"
                enabled: picker.canAttach
                text: picker.texts.chooseFile || ""
                onClicked: picker.chooseFileClicked()
            }
            Button {
                objectName: "reports.screenshot.snip"
                enabled: picker.canAttach
                text: picker.texts.snip || ""
                Controls.ToolTip.text: picker.texts.snipHint || ""
                Controls.ToolTip.visible: hovered && Controls.ToolTip.text.length > 0
                onClicked: picker.snipClicked()
            }
        }
        PickerHint {
            objectName: "ScreenshotDropHint"
            visible: !picker.full
            text: picker.texts.drop || ""
        }
        PickerHint {
            objectName: "ScreenshotStatus"
            visible: text.length > 0
            text: picker.status
        }
    }

    DropArea {
        anchors.fill: parent
        onEntered: (drag) => {
            drag.accepted = picker.canAttach && (drag.hasUrls || drag.formats.indexOf("image/png") >= 0)
            if (drag.accepted) drag.action = Qt.CopyAction
        }
        onDropped: (drop) => {
            if (!picker.canAttach) return
            drop.accept(Qt.CopyAction)
            if (drop.hasUrls) picker.filesDropped(drop.urls)
            else if (drop.formats.indexOf("image/png") >= 0) picker.imageDropped(drop.getDataAsArrayBuffer("image/png"))
        }
    }
}
