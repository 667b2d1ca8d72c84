import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// One slide: its live demonstration in a card (when it has one), the title and the body. The C++
// window puts the demonstration's view into the card.
Controls.ScrollView {
    id: slide
    objectName: "Slide"

    property string title
    property string body
    property bool hasDemonstration: false
    readonly property Item demonstrationSlot: slot

    contentWidth: availableWidth
    Controls.ScrollBar.horizontal.policy: Controls.ScrollBar.AlwaysOff

    Column {
        x: 28
        y: 20
        width: slide.availableWidth - 56
        spacing: 18
        bottomPadding: 8

        Rectangle {
            objectName: "DemonstrationCard"
            visible: slide.hasDemonstration
            width: parent.width
            height: slot.childrenRect.height + 32
            radius: 18
            color: Look.brushes.CardBrush

            Item {
                id: slot
                objectName: "DemonstrationSlot"
                x: 16
                y: 16
                width: parent.width - 32
                height: childrenRect.height
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "SlideTitle"
            width: parent.width
            text: slide.title
            font.pixelSize: 22
            font.weight: 700
            wrapMode: Text.Wrap
            color: Look.brushes.HeadingBrush
        }
        Text {
            textFormat: Text.PlainText
            objectName: "SlideBody"
            width: parent.width
            text: slide.body
            font.pixelSize: 14
            lineHeight: 21
            lineHeightMode: Text.FixedHeight
            wrapMode: Text.Wrap
            color: Look.brushes.ItemBrush
        }
    }
}
