import QtQuick

// The left edge of an item's live picture, fading out towards the left over this item's width.
// Drawn as one-pixel columns of the picture, each a little more transparent than the next, so it
// needs no shader and draws with every renderer. The caller hides the item itself under it.
Item {
    id: fade
    required property Item source
    clip: true

    Repeater {
        model: Math.ceil(fade.width)
        Item {
            required property int index
            x: index
            width: 1
            height: fade.height
            clip: true
            opacity: (index + 0.5) / fade.width
            ShaderEffectSource {
                x: -parent.index
                width: fade.source.width
                height: fade.source.height
                sourceItem: fade.source
            }
        }
    }
}
