import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts

// The details panel of the usage consent: a card whose header line opens and closes its content,
// with a chevron that turns over while it is open.
Rectangle {
    id: expander

    property string header
    property bool expanded: false
    default property alias content: body.data

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    color: Look.brushes.CardBrush
    border.width: 1
    border.color: Look.brushes.SeparatorBrush
    radius: Look.radii.PanelRadius

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 8
        spacing: 0

        Controls.Button {
            id: headerButton
            objectName: "ConsentHeader"
            Layout.fillWidth: true
            checkable: true
            checked: expander.expanded
            onToggled: expander.expanded = checked
            implicitHeight: Math.max(46, implicitContentHeight)
            leftPadding: 14
            rightPadding: 14
            topPadding: 0
            bottomPadding: 0
            font.pixelSize: Look.fontSizes.ItemSize

            background: Rectangle {
                radius: 10
                border.width: 1
                border.color: headerButton.visualFocus ? Look.brushes.PanelBorderBrush : Look.transparent
                color: headerButton.pressed ? Look.brushes.SeparatorBrush
                     : headerButton.hovered ? Look.brushes.HoverBrush
                     : Look.transparent
            }
            contentItem: RowLayout {
                Text {
                    textFormat: Text.PlainText
                    objectName: "PART_ContentPresenter"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: expander.header
                    font: headerButton.font
                    color: Look.brushes.ItemBrush
                }
                Canvas {
                    objectName: "ConsentChevron"
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: 12
                    implicitHeight: 7
                    rotation: headerButton.checked ? 180 : 0
                    onPaint: {
                        const context = getContext("2d");
                        context.reset();
                        context.strokeStyle = Look.brushes.ShortcutBrush;
                        context.lineWidth = 1.5;
                        context.translate(1, 1);
                        context.path = "M 0,0 L 5,5 L 10,0";
                        context.stroke();
                    }
                }
            }

            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }

        Item {
            id: body
            objectName: "Content"
            Layout.fillWidth: true
            visible: expander.expanded
            implicitHeight: visible ? childrenRect.height : 0
        }
    }
}
