pragma Singleton
import QtQuick
import Pelkovox.Look

// The wizard's shared colours: the brand's green and the look's brushes by key, with an opaque grey
// for a key the look lacks.
QtObject {
    readonly property color brand: "#FF4CBA8E"
    readonly property color missing: "#FF808080"

    function brush(key) {
        const found = Look.brushes[key]
        return found === undefined || typeof found !== "string" ? missing : found
    }
}
