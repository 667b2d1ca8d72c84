pragma Singleton
import QtQuick
import Pelkovox.Look

// The wizard's shared colours: the brand's green and the look's brushes by key, with an opaque grey
// for a key the look lacks.
QtObject {
    readonly property color brand: "#FF4CBA8E"
    readonly property color missing: "#FF808080"

    // "#RRGGBB" of a colour, which the drawings' markup takes (it has no alpha in front).
    function svgColor(value) {
        const text = String(value)
        return text.length === 9 ? "#" + text.substring(3) : text
    }

    function brush(key) {
        const found = Look.brushes[key]
        return found === undefined || typeof found !== "string" ? missing : found
    }
}
