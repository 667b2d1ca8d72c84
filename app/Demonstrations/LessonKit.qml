pragma Singleton
import QtQuick
import Pelkovox.Look

// The lessons' shared look: the look's brushes by key, grey for a key the look lacks, and the
// monospaced family of samples.
QtObject {
    readonly property color missing: "#FF808080"
    readonly property string monospace: "Consolas, Cascadia Mono, monospace"

    function brush(key) {
        const found = Look.brushes[key]
        return found === undefined || typeof found !== "string" ? missing : found
    }
}
