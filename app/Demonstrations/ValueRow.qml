import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// A label with its value in a faint box at the right.
RowLayout {
    id: row
    property string label: ""
    property string value: ""

    spacing: 8

    Line {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        text: row.label
    }
    Rectangle {
        radius: 8
        color: "#14FFFFFF"
        implicitWidth: valueText.implicitWidth + 24
        implicitHeight: valueText.implicitHeight + 14
        Text {
            textFormat: Text.PlainText
            id: valueText
            objectName: "Value"
            anchors.centerIn: parent
            text: row.value
            font.pixelSize: 13
            font.weight: 500
            color: LessonKit.brush("ItemBrush")
        }
    }
}
