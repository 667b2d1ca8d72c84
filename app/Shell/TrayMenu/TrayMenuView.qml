import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The tray's own menu: the brand header, then one row per menu line. The C++ window gives the
// lines and the version and hears a press on an enabled row through rowPressed.
Item {
    id: root
    objectName: "Root"

    // [{role, title, shortcut, enabled, checked, kind}]; kind 0 action, 1 separator, 2 caption.
    property var rows: []
    property string version

    signal rowPressed(string role)

    implicitWidth: panel.implicitWidth
    implicitHeight: panel.implicitHeight

    // A brush the look lacks is opaque grey.
    function brush(key) {
        const found = Look.brushes[key];
        return found === undefined ? "#FF808080" : found;
    }

    // "title@height" per shown row, joined by " | "; "—" stands for a row without a title.
    function rowsReport() {
        const parts = [];
        for (let i = 0; i < repeater.count; ++i) {
            const row = repeater.itemAt(i);
            if (row === null || !row.visible)
                continue;
            parts.push((row.title === "" ? "—" : row.title) + "@" + row.height.toFixed(0));
        }
        return parts.join(" | ");
    }

    Rectangle {
        id: panel
        implicitWidth: Math.max(300, content.implicitWidth + 2)
        implicitHeight: content.implicitHeight + 20 + 2
        width: root.width
        height: root.height
        radius: Look.radii.PanelRadius
        gradient: Look.brushes.PanelBrush
        border.width: 1
        border.color: root.brush("PanelBorderBrush")

        ColumnLayout {
            id: content
            x: 1
            y: 11
            width: parent.width - 2
            spacing: 0

            RowLayout {
                objectName: "Header"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.topMargin: 6
                Layout.rightMargin: 16
                Layout.bottomMargin: 12
                spacing: 14

                Canvas {
                    objectName: "Mark"
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 55
                    onPaint: {
                        const context = getContext("2d");
                        context.reset();
                        // The 64 by 80 picture scaled uniformly into the mark's box, centred.
                        const scale = Math.min(width / 64, height / 80);
                        context.translate((width - 64 * scale) / 2, (height - 80 * scale) / 2);
                        context.scale(scale, scale);
                        context.fillStyle = root.brush("LevelFillBrush");
                        context.path = Look.geometries.MarkGeometry;
                        context.fill();
                        context.beginPath();
                        context.globalAlpha = 0.63;
                        context.strokeStyle = root.brush("LevelFillBrush");
                        context.lineWidth = 2.1;
                        context.lineCap = "round";
                        context.path = Look.geometries.StemGeometry;
                        context.stroke();
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 0

                    Text {
                        textFormat: Text.PlainText
                        text: "Pélko"
                        font.pixelSize: Look.fontSizes.BrandSize
                        color: root.brush("TitleBrush")
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.topMargin: 2
                        text: "Ostrelune"
                        font.pixelSize: Look.fontSizes.TaglineSize
                        color: root.brush("CaptionBrush")
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "Version"
                        Layout.topMargin: 6
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignRight
                        text: root.version === "" ? "" : "v " + root.version
                        font.pixelSize: Look.fontSizes.CaptionSize
                        color: root.brush("VersionBrush")
                    }
                }
            }

            Repeater {
                id: repeater
                model: root.rows

                delegate: Item {
                    id: line
                    required property var modelData
                    readonly property string title: modelData.kind === 0 ? modelData.title : ""
                    readonly property bool enabled: modelData.kind === 0 && modelData.enabled

                    visible: modelData.kind !== 2
                    Layout.fillWidth: true
                    Layout.leftMargin: modelData.kind === 1 ? 16 : 6
                    Layout.rightMargin: modelData.kind === 1 ? 16 : 6
                    Layout.topMargin: modelData.kind === 1 ? 6 : 0
                    Layout.bottomMargin: modelData.kind === 1 ? 6 : 0
                    implicitHeight: modelData.kind === 1 ? 1 : cells.implicitHeight + 14
                    implicitWidth: modelData.kind === 1 ? 1 : cells.implicitWidth + 32

                    Rectangle {
                        anchors.fill: parent
                        visible: line.modelData.kind === 1
                        color: root.brush("SeparatorBrush")
                    }

                    Rectangle {
                        objectName: "RowBackground"
                        anchors.fill: parent
                        visible: line.modelData.kind === 0
                        radius: 6
                        color: pointer.containsMouse && line.enabled ? root.brush("HoverBrush") : "transparent"

                        RowLayout {
                            id: cells
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 16
                            anchors.topMargin: 7
                            anchors.bottomMargin: 7
                            spacing: 0

                            Text {
                                textFormat: Text.PlainText
                                Layout.preferredWidth: 14
                                Layout.alignment: Qt.AlignVCenter
                                text: line.modelData.checked ? "✓" : ""
                                font.pixelSize: 14
                                color: root.brush(line.enabled ? "ItemBrush" : "DisabledBrush")
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignVCenter
                                text: line.title
                                font.pixelSize: 14
                                color: root.brush(line.enabled ? "ItemBrush" : "DisabledBrush")
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.leftMargin: 24
                                Layout.alignment: Qt.AlignVCenter
                                horizontalAlignment: Text.AlignRight
                                text: line.modelData.shortcut
                                font.pixelSize: 14
                                color: root.brush(line.enabled ? "ShortcutBrush" : "DisabledBrush")
                            }
                        }

                        // Only enabled rows react; every row shows the hand.
                        MouseArea {
                            id: pointer
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onPressed: {
                                if (line.enabled)
                                    root.rowPressed(line.modelData.role);
                            }
                        }
                    }
                }
            }
        }
    }
}
