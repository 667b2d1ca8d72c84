import QtQuick

// Interface text whose shortcuts are drawn as key caps: the pieces' words wrap like text, emphasised
// pieces are semi-bold, and each shortcut is one row of caps centred on its line.
Flow {
    id: rich
    // [{ kind: 0 plain, 1 emphasised, 2 shortcut; text; keys }], as KeyCapText gives them.
    property var pieces: []
    property int fontSize: Look.fontSizes.ItemSize
    property color foreground: Look.brushes.ItemBrush

    // Every word and cap row is one line high, so that caps sit centred among the words.
    readonly property real lineHeight: Math.max(textMetrics.height, capMetrics.height + 5)

    FontMetrics {
        id: textMetrics
        font.pixelSize: rich.fontSize
    }
    FontMetrics {
        id: capMetrics
        font.family: Look.keyCapFamily
        font.weight: 600
        font.pixelSize: 12
    }

    // Words keep their following spaces as no-break spaces, so that the flow keeps them too.
    readonly property var tokens: {
        const tokens = []
        for (const piece of rich.pieces) {
            if (piece.kind === 2) {
                tokens.push({ kind: 2, text: "", keys: piece.keys })
                continue
            }
            for (const word of piece.text.match(/\S*\s*/g) ?? []) {
                if (word !== "") tokens.push({ kind: piece.kind, text: word.replace(/\s/g, "\u00a0"), keys: [] })
            }
        }
        return tokens
    }

    Repeater {
        model: rich.tokens
        Item {
            required property var modelData
            implicitWidth: modelData.kind === 2 ? caps.implicitWidth : word.implicitWidth
            implicitHeight: rich.lineHeight
            Text {
                textFormat: Text.PlainText
                id: word
                visible: modelData.kind !== 2
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.text
                font.pixelSize: rich.fontSize
                font.weight: modelData.kind === 1 ? 600 : Font.Normal
                color: rich.foreground
            }
            KeyCap {
                id: caps
                visible: modelData.kind === 2
                anchors.verticalCenter: parent.verticalCenter
                keys: modelData.keys
            }
        }
    }
}
