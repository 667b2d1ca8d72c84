import QtQuick

// One key cap: the key's name on a small raised plate, its bottom edge thicker than the others.
Rectangle {
    id: plate
    property string key: ""
    property color edgeColor: Look.brushes.SeparatorBrush
    property color faceColor: Look.brushes.SidebarBrush
    property color textColor: Look.brushes.TitleBrush

    implicitWidth: Math.max(22, name.implicitWidth + 14)
    implicitHeight: name.implicitHeight + 5
    radius: 5
    color: plate.edgeColor

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 1
        anchors.topMargin: 1
        anchors.rightMargin: 1
        anchors.bottomMargin: 2
        radius: 4
        color: plate.faceColor
    }
    Text {
        textFormat: Text.PlainText
        id: name
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -0.5
        text: plate.key
        font.family: Look.keyCapFamily
        font.weight: 600
        font.pixelSize: 12
        color: plate.textColor
    }
}
