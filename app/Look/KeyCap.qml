import QtQuick

// A shortcut drawn as a row of key caps, one per key in order. `brush` maps a look brush key to a
// colour; without one the look's brushes are used, grey for a key the look lacks.
Row {
    id: caps
    // The shortcut's key names, as KeyCapText splits them.
    property var keys: []
    property var brush: null

    function colorOf(key) {
        if (caps.brush) return caps.brush(key)
        const found = Look.brushes[key]
        return found === undefined || typeof found !== "string" ? "#FF808080" : found
    }

    spacing: 3

    Repeater {
        model: caps.keys
        KeyPlate {
            required property string modelData
            objectName: "KeyPlate"
            key: modelData
            edgeColor: caps.colorOf("SeparatorBrush")
            faceColor: caps.colorOf("SidebarBrush")
            textColor: caps.colorOf("TitleBrush")
        }
    }
}
