import QtQuick
import QtQuick.Controls.Basic as Controls

// A choice among several in the program's look: the checked one's ring and dot are the accent.
Controls.RadioButton {
    id: choice

    font.pixelSize: Look.fontSizes.ItemSize

    indicator: Rectangle {
        objectName: "OuterEllipse"
        implicitWidth: 20
        implicitHeight: 20
        x: choice.leftPadding
        y: choice.topPadding + (choice.availableHeight - height) / 2
        radius: width / 2
        color: Look.transparent
        border.width: 1
        border.color: choice.checked ? Look.brushes.PanelBorderBrush : Look.brushes.ShortcutBrush

        Rectangle {
            objectName: "CheckGlyph"
            anchors.centerIn: parent
            width: 10
            height: 10
            radius: 5
            visible: choice.checked
            color: Look.brushes.PanelBorderBrush
        }
    }
    contentItem: Text {
        leftPadding: choice.indicator.width + choice.spacing
        text: choice.text
        font: choice.font
        color: Look.brushes.ItemBrush
        verticalAlignment: Text.AlignVCenter
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
