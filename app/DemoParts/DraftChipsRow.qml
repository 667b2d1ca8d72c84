import QtQuick

// The live draft as a centred row of word chips; the chips row of the HUD lessons and of the HUD
// demonstration fills it.
Rectangle {
    id: row
    objectName: "DraftChipsRow"
    // [{ text, confirmed }]
    property var chips: []
    property color chipColor: "#BF000000"
    property bool darkText: false

    height: 32
    color: "transparent"
    clip: true

    Row {
        anchors.centerIn: parent
        spacing: 6

        Repeater {
            model: row.chips

            Rectangle {
                required property var modelData
                objectName: "Chip"
                height: 24
                width: word.implicitWidth + 16
                radius: 6
                color: row.chipColor

                Text {
                    textFormat: Text.PlainText
                    id: word
                    anchors.centerIn: parent
                    text: modelData.text
                    font.pixelSize: 13
                    color: row.darkText ? "#D9000000" : "#FFFFFFFF"
                    opacity: modelData.confirmed ? 1 : 0.55
                }
            }
        }
    }
}
