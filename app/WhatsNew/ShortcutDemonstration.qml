import QtQuick
import Pelkovox.Look

// The combination that converts the last typed word, as key caps beside its title; when none is
// set, the title, "not set" and where in the settings to set it.
Column {
    id: shortcut
    objectName: "ShortcutDemonstration"

    property bool isSet: false
    property string title
    // The keys of the combination, "Ctrl", "Alt", "K".
    property var caps: []
    property string notSet
    property string path

    width: parent ? parent.width : 560
    spacing: 8

    Row {
        objectName: "ShortcutRow"
        visible: shortcut.isSet
        spacing: 12

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Repeater {
                model: shortcut.caps

                Rectangle {
                    required property string modelData
                    width: Math.max(cap.implicitWidth + 16, 30)
                    height: 30
                    radius: 6
                    color: Look.brushes.TitleBarBrush
                    border.color: Look.brushes.SeparatorBrush
                    border.width: 1

                    Text {
                        textFormat: Text.PlainText
                        id: cap
                        anchors.centerIn: parent
                        text: modelData
                        font.pixelSize: 13
                        font.weight: 600
                        color: Look.brushes.TitleBrush
                    }
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: shortcut.title
            font.pixelSize: 14
            color: Look.brushes.ItemBrush
        }
    }
    Text {
        textFormat: Text.PlainText
        visible: !shortcut.isSet
        width: parent.width
        text: shortcut.title
        font.pixelSize: 14
        font.weight: 600
        wrapMode: Text.Wrap
        color: Look.brushes.ItemBrush
    }
    Text {
        textFormat: Text.PlainText
        objectName: "NotSet"
        visible: !shortcut.isSet
        width: parent.width
        text: shortcut.notSet
        font.pixelSize: 14
        wrapMode: Text.Wrap
        color: Look.brushes.ItemBrush
    }
    Text {
        textFormat: Text.PlainText
        objectName: "SettingsPath"
        visible: !shortcut.isSet
        width: parent.width
        text: shortcut.path
        font.pixelSize: 12
        wrapMode: Text.Wrap
        color: Look.brushes.HintBrush
    }
}
