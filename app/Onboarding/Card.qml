import QtQuick

// A bordered box around its content; the brand's green borders an accented card.
Rectangle {
    id: card
    default property alias content: holder.data
    property bool accented: false
    property bool compact: false
    property string borderKey: ""

    implicitWidth: holder.childrenRect.width + 32
    implicitHeight: holder.childrenRect.height + (compact ? 16 : 28)
    color: Kit.brush("CardBrush")
    border.width: 1
    border.color: borderKey !== "" ? Kit.brush(borderKey) : accented ? Kit.brand : Kit.brush("SeparatorBrush")
    radius: 12

    Item {
        id: holder
        x: 16
        y: card.compact ? 8 : 14
        width: card.width - 32
        height: childrenRect.height
    }
}
