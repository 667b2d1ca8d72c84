import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The settings window: title bar, the sidebar of sections, the page of blocks over the mark's
// watermark, and the footer. The C++ window gives the sidebar, the blocks and the recorders'
// states, and hears every press through `controller`.
Rectangle {
    id: root
    objectName: "SettingsRoot"

    required property QtObject controller
    property string title
    property string brand
    property string owner
    // [{key, glyph, caption, gapBefore, selected}]
    property var sidebar: []
    property var blocks: []
    // role → {text, message, listening}
    property var recorders: ({})
    // The name of the card that glows now; empty when none.
    property string glowing
    // The self-update row's button and status: {caption, enabled, status}.
    property var selfUpdate: ({ caption: "", enabled: false, status: "" })
    // The term judge's card: {status, downloading, fraction, buttonShown, caption}.
    property var termJudge: ({ status: "", downloading: false, fraction: 0, buttonShown: false, caption: "" })
    // Flags the controls of a page follow while it is shown (enabled or shown by name).
    property var flags: ({})
    function flagged(name, otherwise) { return name === undefined || name === "" ? otherwise : flags[name] === true; }
    property var recognitionRow: ({ status: "", buttonShown: false, caption: "" })
    property var modelUpdate: ({ visible: false, offer: false })
    // The local language models card: {rows: [{id, name, detail, status, caption}], status}.
    property var languageModels: ({ rows: [], status: "" })
    // The log section: {open}; its lines, the newest first, are a model the window appends to.
    property var log: ({ open: false })
    property var logLines: null
    // The term presets' choice buttons, one of which is on.
    readonly property Controls.ButtonGroup termPresetGroup: Controls.ButtonGroup {}

    color: Look.brushes.ContentGlassBrush

    // A brush the look lacks is opaque grey.
    function brush(key) {
        const found = Look.brushes[key];
        return found === undefined ? "#FF808080" : found;
    }

    // The card a reveal brings into view. A page just shown, or a block just opened, is laid out
    // after the reveal, so while the card glows every new height of the page brings it in again.
    property Item revealed
    function bringIntoView(item) {
        revealed = item;
        scrollToRevealed();
    }
    function scrollToRevealed() {
        const at = revealed.mapToItem(body, 0, 0).y;
        scroller.contentItem.contentY = Math.max(0, Math.min(at, body.height - scroller.height + 44));
    }
    onGlowingChanged: if (glowing === "") revealed = null

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: titleText.implicitHeight + 20
            color: root.brush("TitleBarBrush")

            Text {
                textFormat: Text.PlainText
                id: titleText
                objectName: "TitleText"
                anchors.centerIn: parent
                text: root.title
                font.weight: 600
                font.pixelSize: Look.fontSizes.ItemSize
                color: root.brush("HeadingBrush")
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Rectangle {
                Layout.preferredWidth: 220
                Layout.fillHeight: true
                color: root.brush("SidebarGlassBrush")

                Column {
                    objectName: "Sidebar"
                    x: 10
                    y: 14
                    width: parent.width - 20
                    spacing: 2

                    Repeater {
                        model: root.sidebar

                        Column {
                            required property var modelData
                            width: parent.width

                            Item {
                                visible: modelData.gapBefore
                                width: 1
                                height: 14
                            }
                            Rectangle {
                                id: entry
                                objectName: "SidebarEntry_" + modelData.key
                                width: parent.width
                                height: entryRow.implicitHeight + 16
                                radius: 7
                                color: modelData.selected ? root.brush("SelectedBrush") : "transparent"

                                Row {
                                    id: entryRow
                                    x: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 8

                                    Item {
                                        width: 24
                                        height: 18
                                        anchors.verticalCenter: parent.verticalCenter

                                        Image {
                                            visible: modelData.icon !== ""
                                            anchors.verticalCenter: parent.verticalCenter
                                            source: modelData.icon === "" ? "" : Qt.resolvedUrl(modelData.icon)
                                            sourceSize: Qt.size(16, 16)
                                        }
                                        Text {
                                            textFormat: Text.PlainText
                                            visible: modelData.icon === ""
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: modelData.glyph
                                            font.pixelSize: 14
                                            color: root.brush(modelData.selected ? "SelectedTextBrush" : "SidebarTextBrush")
                                        }
                                    }
                                    // A caption too long for the entry wraps inside its padding.
                                    Text {
                                        objectName: "SidebarCaption"
                                        width: entry.width - 2 * entryRow.x - 24 - entryRow.spacing
                                        wrapMode: Text.Wrap
                                        textFormat: Text.PlainText
                                        text: modelData.caption
                                        font.pixelSize: 14
                                        color: root.brush(modelData.selected ? "SelectedTextBrush" : "SidebarTextBrush")
                                    }
                                }
                                TapHandler { onPressedChanged: if (pressed) root.controller.sectionPressed(modelData.key) }
                                HoverHandler { cursorShape: Qt.PointingHandCursor }
                            }
                        }
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                BrandMark {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.rightMargin: 24
                    anchors.bottomMargin: 10
                    width: 260
                    height: 325
                    opacity: 0.07
                    enabled: false
                }

                Controls.ScrollView {
                    id: scroller
                    anchors.fill: parent
                    contentWidth: availableWidth
                    // The page's margin under its last block is the one above its first.
                    contentHeight: body.y + body.height + body.y
                    clip: true

                    Column {
                        id: body
                        objectName: "Body"
                        x: 28
                        y: 22
                        width: scroller.availableWidth - 56
                        spacing: 18
                        onHeightChanged: if (root.revealed) root.scrollToRevealed()

                        Repeater {
                            model: root.blocks

                            SettingsBlock {
                                required property var modelData
                                width: body.width
                                block: modelData
                                view: root
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Math.max(22, brandText.implicitHeight) + 20
            color: root.brush("TitleBarBrush")

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16

                BrandMark {
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 22
                    Layout.alignment: Qt.AlignVCenter
                    stemOpacity: 0.63
                }
                Text {
                    textFormat: Text.PlainText
                    id: brandText
                    objectName: "Brand"
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    text: root.brand
                    font.pixelSize: Look.fontSizes.CaptionSize
                    color: root.brush("HintBrush")
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "Owner"
                    text: root.owner
                    font.pixelSize: Look.fontSizes.CaptionSize
                    color: root.brush("ShortcutBrush")

                    TapHandler { onTapped: root.controller.ownerPressed() }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
        }
    }
}
