import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// A label with its value in a faint box at the right; a value given as `keys` is drawn as key caps.
RowLayout {
    id: row
    property string label: ""
    property string value: ""
    property var keys: []

    readonly property Item shown: row.keys.length > 0 ? caps : valueText

    spacing: 8

    Line {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        text: row.label
    }
    Rectangle {
        radius: 8
        color: "#14FFFFFF"
        implicitWidth: row.shown.implicitWidth + 24
        implicitHeight: row.shown.implicitHeight + 14
        Text {
            textFormat: Text.PlainText
            id: valueText
            objectName: "Value"
            visible: row.keys.length === 0
            anchors.centerIn: parent
            text: row.value
            font.pixelSize: 13
            font.weight: 500
            color: LessonKit.brush("ItemBrush")
        }
        KeyCap {
            id: caps
            objectName: "ValueKeys"
            visible: row.keys.length > 0
            anchors.centerIn: parent
            keys: row.keys
        }
    }
}
