import QtQuick
import Pelkovox.Look

// One block of a page: a card of leaf blocks, or a leaf block by itself.
Item {
    id: holder

    property var block
    property Item view

    implicitHeight: block.kind === "card" ? card.height : leaf.implicitHeight

    Rectangle {
        id: card
        objectName: "Card"
        readonly property bool glows: holder.block.kind === "card" && holder.block.target !== ""
                                      && holder.view.glowing === holder.block.target
        visible: holder.block.kind === "card"
        width: holder.width
        height: visible ? cardItems.implicitHeight + 24 : 0
        radius: 10
        color: holder.view.brush("CardBrush")
        border.width: glows ? 2 : 0
        border.color: holder.view.brush("SelectedBrush")
        onGlowsChanged: if (glows) holder.view.bringIntoView(card)

        Column {
            id: cardItems
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 6

            Repeater {
                model: holder.block.kind === "card" ? holder.block.items : []

                SettingsLeaf {
                    required property var modelData
                    width: cardItems.width
                    block: modelData
                    view: holder.view
                }
            }
        }
    }

    SettingsLeaf {
        id: leaf
        visible: holder.block.kind !== "card"
        width: holder.width
        block: holder.block.kind !== "card" ? holder.block : ({ kind: "" })
        view: holder.view
    }
}
