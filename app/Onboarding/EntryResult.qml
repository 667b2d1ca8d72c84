import QtQuick

// The account entry's result, hidden until there is one to tell.
Card {
    id: card
    property alias text: line.text
    property string textKey: "ItemBrush"

    visible: false
    compact: true

    Line {
        id: line
        objectName: "EntryResultText"
        width: parent.width
        color: Kit.brush(card.textKey)
    }
}
