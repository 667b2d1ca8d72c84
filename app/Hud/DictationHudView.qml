import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Controls
import Pelkovox.Hud
import Pelkovox.Look as Styled

// The capsule: an optional draft line above one row of controls. The C++ view decides what shows;
// this file only draws.
Rectangle {
    id: capsule
    objectName: "Capsule"

    property real horizontalPadding: 10
    property real rowMinimumHeight: 36
    property real levelMargin: 0
    property real stopMargin: 10
    property real indicatorSlotWidth: 10
    property real termPresetMaximumWidth: 80
    property var styleChips: []
    property string levelName
    property string draftName
    property bool draftSlides: true
    // The share of the draft line's width over which its left edge fades, 0 when it fits.
    property real draftFade: 0
    signal styleChipPressed(string id)
    // Each language chip: code, kind ("text", "dim", "downloading" or "add"), text, selected, toolTip.
    property var languageChips: []
    signal languageChipPressed(string code)
    // The add chip was pressed, and a chip asked for its context menu; at screen points.
    signal addChipPressed(real x, real y)
    signal languageChipMenuAsked(string code, real x, real y)

    readonly property color chipText: "#BFFFFFFF"

    radius: 18
    color: "#BF000000"
    implicitWidth: row.implicitWidth + 2 * horizontalPadding
    implicitHeight: (draftViewport.visible ? draftViewport.Layout.topMargin + draftViewport.Layout.preferredHeight : 0) + rowHost.implicitHeight

    component GlyphButton: Rectangle {
        id: button
        property string icon
        property string toolTip
        signal clicked
        implicitWidth: 20
        implicitHeight: 20
        radius: 10
        color: "#00FFFFFF"
        Accessible.role: Accessible.Button
        Accessible.name: toolTip
        Image {
            anchors.centerIn: parent
            source: button.icon
            sourceSize: Qt.size(12, 12)
            opacity: 0.75
        }
        MouseArea {
            id: buttonMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: button.clicked()
        }
        Controls.ToolTip.visible: buttonMouse.containsMouse && button.toolTip !== ""
        Controls.ToolTip.text: button.toolTip
    }

    component Divider: Rectangle {
        implicitWidth: 1
        implicitHeight: 16
        color: "#40FFFFFF"
    }

    ColumnLayout {
        id: stack
        x: capsule.horizontalPadding
        width: capsule.width - 2 * capsule.horizontalPadding
        spacing: 0

        Item {
            id: draftViewport
            objectName: "DraftViewport"
            visible: false
            enabled: false
            clip: true
            Layout.fillWidth: true
            Layout.preferredHeight: 24
            Layout.topMargin: 8
            // Where the draft's left edge fades, the fade draws it instead.
            readonly property real fadeWidth: capsule.draftFade * width
            Item {
                x: draftViewport.fadeWidth
                width: draftViewport.width - draftViewport.fadeWidth
                height: draftViewport.height
                clip: true
                Item {
                    id: draftContent
                    x: -draftViewport.fadeWidth
                    width: draftViewport.width
                    height: draftViewport.height
                    Row {
                        objectName: "DraftText"
                        height: 24
                        Accessible.name: capsule.draftName
                        Behavior on x  {
                            enabled: capsule.draftSlides
                            NumberAnimation {
                                duration: 120
                                easing.type: Easing.OutQuad
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "DraftConfirmed"
                            height: 24
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: 13
                            color: "#FFFFFFFF"
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "DraftTail"
                            height: 24
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: 13
                            color: "#8CFFFFFF"
                        }
                    }
                }
            }
            LeftEdgeFade {
                objectName: "DraftFade"
                source: draftContent
                width: draftViewport.fadeWidth
                height: draftViewport.height
            }
        }

        Item {
            id: rowHost
            objectName: "RowHost"
            implicitWidth: row.implicitWidth
            implicitHeight: Math.max(row.implicitHeight, capsule.rowMinimumHeight)
            Layout.minimumHeight: capsule.rowMinimumHeight
            Layout.fillWidth: true

            RowLayout {
                id: row
                objectName: "Row"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Item {
                    objectName: "IndicatorSlot"
                    visible: false
                    implicitWidth: capsule.indicatorSlotWidth
                    implicitHeight: 10
                    Rectangle {
                        id: listeningDot
                        objectName: "ListeningDot"
                        property bool pulsing: false
                        anchors.centerIn: parent
                        visible: false
                        width: 10
                        height: 10
                        radius: 5
                        color: "#FFFF453A"
                        SequentialAnimation on opacity  {
                            running: listeningDot.pulsing && listeningDot.visible
                            loops: Animation.Infinite
                            onRunningChanged: if (!running)
                                listeningDot.opacity = 1
                            NumberAnimation {
                                from: 1.0
                                to: 0.35
                                duration: 600
                            }
                            NumberAnimation {
                                from: 0.35
                                to: 1.0
                                duration: 600
                            }
                        }
                    }
                    Controls.ProgressBar {
                        objectName: "Loading"
                        anchors.centerIn: parent
                        visible: false
                        indeterminate: true
                        width: 10
                        height: 4
                        padding: 0
                        background: Rectangle {
                            color: "#40FFFFFF"
                            radius: 2
                        }
                        contentItem: Rectangle {
                            color: "#BFFFFFFF"
                            radius: 2
                        }
                    }
                }

                GlyphButton {
                    objectName: "Mode"
                    visible: false
                }

                Item {
                    objectName: "StatusViewport"
                    clip: true
                    implicitWidth: 0
                    implicitHeight: 18
                    Text {
                        textFormat: Text.PlainText
                        objectName: "Status"
                        font.pixelSize: 12
                        color: "#FFFFFFFF"
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "StatusRepeat"
                        visible: false
                        font.pixelSize: 12
                        color: "#FFFFFFFF"
                    }
                }

                HudLevelIndicator {
                    id: level
                    objectName: "Level"
                    Accessible.role: Accessible.ProgressBar
                    Accessible.name: capsule.levelName
                    Layout.leftMargin: capsule.levelMargin
                    Layout.preferredWidth: level.implicitWidth
                    Layout.preferredHeight: level.implicitHeight
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "Count"
                    visible: false
                    Layout.minimumWidth: 14
                    font.pixelSize: 12
                    color: capsule.chipText
                    horizontalAlignment: Text.AlignHCenter
                }

                Divider {
                    objectName: "PresetDivider"
                    visible: false
                }

                Controls.Button {
                    id: termPreset
                    objectName: "TermPreset"
                    Controls.ToolTip.visible: hovered && toolTip !== ""
                    Controls.ToolTip.text: toolTip
                    property string toolTip
                    implicitHeight: 20
                    leftPadding: 4
                    rightPadding: 4
                    topPadding: 0
                    bottomPadding: 0
                    Layout.maximumWidth: capsule.termPresetMaximumWidth
                    Accessible.name: toolTip
                    font.pixelSize: 11
                    font.weight: 600
                    background: Rectangle {
                        color: "#00FFFFFF"
                        radius: 10
                    }
                    contentItem: Text {
                        text: termPreset.text
                        font: termPreset.font
                        color: capsule.chipText
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                    }
                }

                Divider {
                    objectName: "PauseDivider"
                    visible: false
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "PauseLabel"
                    visible: false
                    Layout.preferredWidth: 42
                    font.pixelSize: 11
                    color: capsule.chipText
                }

                Styled.Slider {
                    objectName: "Pause"
                    Controls.ToolTip.visible: hovered && toolTip !== ""
                    Controls.ToolTip.text: toolTip
                    property string toolTip
                    visible: false
                    padding: 0
                    Layout.preferredWidth: 130
                    Layout.preferredHeight: 20
                    Accessible.name: toolTip
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "PauseValue"
                    visible: false
                    Layout.preferredWidth: 40
                    font.pixelSize: 11
                    color: "#FFFFFFFF"
                    horizontalAlignment: Text.AlignRight
                }

                Divider {
                    objectName: "Divider"
                    visible: false
                }

                Item {
                    objectName: "Styles"
                    visible: false
                    // Known without waiting for the row's own layout pass: the chips are 20 wide.
                    implicitWidth: Math.max(0, styleChips.count * 26 - 6)
                    implicitHeight: 20
                    Row {
                        spacing: 6
                        Repeater {
                            id: styleChips
                            model: capsule.styleChips
                            Rectangle {
                                id: chip
                                required property var modelData
                                width: 20
                                height: 20
                                radius: 10
                                color: chip.modelData.selected ? "#40FFFFFF" : "#00FFFFFF"
                                Accessible.role: Accessible.Button
                                Accessible.name: chip.modelData.toolTip
                                Controls.ToolTip.visible: chipHover.hovered && chip.modelData.toolTip !== ""
                                Controls.ToolTip.text: chip.modelData.toolTip
                                HoverHandler {
                                    id: chipHover
                                }
                                Image {
                                    anchors.centerIn: parent
                                    visible: chip.modelData.icon !== ""
                                    source: chip.modelData.icon
                                    sourceSize: Qt.size(12, 12)
                                    opacity: 0.75
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    visible: chip.modelData.icon === ""
                                    text: chip.modelData.letter
                                    font.pixelSize: 11
                                    font.weight: 600
                                    color: capsule.chipText
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    acceptedButtons: Qt.AllButtons
                                    onPressed: capsule.styleChipPressed(chip.modelData.id)
                                }
                            }
                        }
                    }
                }

                Item {
                    objectName: "Languages"
                    visible: false
                    // Known without waiting for the row's own layout pass: the chips are 20 wide.
                    implicitWidth: Math.max(0, languageChips.count * 26 - 6)
                    implicitHeight: 20
                    Row {
                        spacing: 6
                        Repeater {
                            id: languageChips
                            model: capsule.languageChips
                            Rectangle {
                                id: languageChip
                                required property var modelData
                                readonly property bool pressable: languageChip.modelData.kind === "text" || languageChip.modelData.kind === "dim"
                                width: 20
                                height: 20
                                radius: 10
                                color: languageChip.modelData.selected ? "#40FFFFFF" : "#00FFFFFF"
                                Accessible.role: Accessible.Button
                                Accessible.name: languageChip.modelData.toolTip
                                Controls.ToolTip.visible: languageChipHover.hovered && languageChip.modelData.toolTip !== ""
                                Controls.ToolTip.text: languageChip.modelData.toolTip
                                HoverHandler {
                                    id: languageChipHover
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    visible: languageChip.modelData.kind !== "downloading"
                                    text: languageChip.modelData.text
                                    font.pixelSize: languageChip.modelData.kind === "add" ? 13 : 11
                                    font.weight: languageChip.modelData.kind === "add" ? 700 : 600
                                    color: languageChip.modelData.kind === "dim" ? "#80FFFFFF" : capsule.chipText
                                }
                                Controls.ProgressBar {
                                    anchors.centerIn: parent
                                    visible: languageChip.modelData.kind === "downloading"
                                    indeterminate: true
                                    width: 12
                                    height: 12
                                    padding: 0
                                    background: Item {}
                                    contentItem: Rectangle {
                                        radius: 6
                                        color: "transparent"
                                        border.color: "#BFFFFFFF"
                                        border.width: 2
                                    }
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    enabled: languageChip.pressable || languageChip.modelData.kind === "add"
                                    acceptedButtons: languageChip.modelData.kind === "dim" ? Qt.LeftButton | Qt.RightButton : Qt.LeftButton
                                    cursorShape: Qt.PointingHandCursor
                                    onPressed: mouse => {
                                        const below = languageChip.mapToGlobal(0, languageChip.height);
                                        if (languageChip.modelData.kind === "add")
                                            capsule.addChipPressed(below.x, below.y);
                                        else if (mouse.button === Qt.RightButton)
                                            capsule.languageChipMenuAsked(languageChip.modelData.code, below.x, below.y);
                                        else
                                            capsule.languageChipPressed(languageChip.modelData.code);
                                    }
                                }
                            }
                        }
                    }
                }

                Controls.Button {
                    objectName: "LanguageNotice"
                    Controls.ToolTip.visible: hovered && toolTip !== ""
                    Controls.ToolTip.text: toolTip
                    property string toolTip
                    visible: false
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 2
                    bottomPadding: 2
                    Layout.maximumWidth: 220
                    Accessible.name: toolTip
                    background: Rectangle {
                        color: "#40FFFFFF"
                        radius: 10
                    }
                    contentItem: Text {
                        objectName: "LanguageNoticeText"
                        font.pixelSize: 11
                        color: "#FFFFFFFF"
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignVCenter
                    }
                }

                GlyphButton {
                    objectName: "Stop"
                    Layout.leftMargin: capsule.stopMargin
                }
            }
        }
    }
}
