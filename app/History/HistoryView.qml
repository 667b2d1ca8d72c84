import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// The history window's content: the title strip; the list pane with the filter chips, the rows
// and the clear-all button; the right side with the meeting header, the tab and mode bar, the
// summary, the audio player and the lines; the copy and delete buttons. The C++ window fills
// every model and text and hears every press through the signals.
Rectangle {
    id: root
    objectName: "Root"
    color: Look.brushes.ContentBrush

    property string titleText
    property var chips: []
    property var rows: []
    property int selectedRow: -1
    property string emptyTitle
    property string emptyDetail
    property bool clearAllVisible: false
    property string clearAllText
    // Why the last delete did not happen; empty while none failed.
    property string deleteFailedText
    property string renameFailedText

    property bool meetingHeaderVisible: false
    property string meetingTitleText
    property bool editingTitle: false
    property string titlePlaceholder
    property string renameTip
    property string renameSaveTip
    property string renameCancelTip
    property string copyContentText
    property string speakersText
    property string downloadContentText
    property string deleteMeetingText
    property bool deleteMeetingVisible: true

    property bool barsVisible: false
    property bool tabsVisible: false
    property bool modeBarVisible: false
    property string tab: "raw"
    property bool tabSummaryVisible: false
    property bool tabAudioVisible: false
    property string tabSummaryText
    property string tabRawText
    property string tabAudioText
    property string mode: "both"
    property string modeOriginalText
    property string modeBothText
    property string modeTranslatedText
    property real fontSize: 14
    property bool canShrink: true
    property bool canGrow: true
    property string fontSmallerTip
    property string fontLargerTip

    property bool placeholderVisible: false
    property string placeholderText

    property bool summaryPaneVisible: false
    property bool summaryVisible: false
    // {kind: "title" | "paragraph" | "bullet", text: styled text with only the window's own marks}
    property var summaryItems: []
    property var summaryLanguages: []
    property var summaryLanguageCodes: []
    property int summaryLanguageIndex: 0
    // {label, tip, action}
    property var summaryButtons: []
    property bool summaryNoteVisible: false
    property string summaryNote
    property bool editorVisible: false
    property bool sourceVisible: false
    property var paragraphStyles: []
    property string paragraphStyleTip
    // {label, tip, action}
    property var toolbarButtons: []

    property bool audioPaneVisible: false
    property bool audioMissingVisible: false
    property string audioMissingText
    property bool playEnabled: false
    // "play" or "pause": the icon of the play button.
    property string playIcon: "play"
    property string playName
    property real seekMaximum: 1
    property string clockText
    property bool rateEnabled: false
    property var rates: []
    property int rateIndex: 1
    property string rateTip
    property string followText

    property bool linesVisible: false
    // {kind: "entry", rows: [{badge, text, translated}]} | {kind: "meeting", header, pieces: [{text, original}]}
    // | {kind: "empty", text}
    property var lineRows
    property string linesProgressText
    property int highlighted: -1

    property bool copyVisible: false
    property bool deleteVisible: false
    property string copyText
    property string deleteText

    signal chipPressed(string kind)
    signal rowPressed(int index)
    signal clearAllClicked()
    signal renameClicked()
    signal renameSaveClicked()
    signal renameCancelClicked()
    signal copyContentClicked()
    signal speakersClicked()
    signal downloadContentClicked()
    signal deleteMeetingClicked()
    signal tabClicked(string tab)
    signal modeClicked(string mode)
    signal fontSmallerClicked()
    signal fontLargerClicked()
    signal summaryLanguageChosen(int index)
    signal summaryActionClicked(string action)
    signal paragraphStyleChosen(int index)
    signal playPauseClicked()
    signal seekMoved(real value)
    signal rateChosen(int index)
    signal linePressed(int index)
    signal copyClicked()
    signal deleteClicked()

    // Sets the seek slider without it asking the player to seek.
    function showPosition(seconds) {
        seek.syncing = true;
        seek.value = seconds;
        seek.syncing = false;
    }
    // Brings a rendered line into view.
    function revealLine(index) {
        const line = lineRepeater.itemAt(index);
        if (line === null)
            return;
        const top = line.mapToItem(scrollColumn, 0, 0).y;
        if (top < content.contentY || top + line.height > content.contentY + content.height)
            content.contentY = Math.max(0, Math.min(top, content.contentHeight - content.height));
    }

    GridLayout {
        anchors.fill: parent
        rows: 3
        columns: 2
        rowSpacing: 0
        columnSpacing: 0

        Rectangle {
            Layout.row: 0
            Layout.column: 0
            Layout.columnSpan: 2
            Layout.fillWidth: true
            implicitHeight: title.implicitHeight + 20
            color: Look.brushes.TitleBarBrush
            Text {
                id: title
                objectName: "TitleText"
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: root.titleText
                font.pixelSize: 14
                font.weight: 600
                color: Look.brushes.HeadingBrush
            }
        }

        Rectangle {
            Layout.row: 1
            Layout.column: 0
            Layout.rowSpan: 2
            Layout.preferredWidth: 260
            Layout.fillHeight: true
            color: Look.brushes.SidebarBrush

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 8
                spacing: 0

                Flow {
                    objectName: "Filters"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    Repeater {
                        model: root.chips
                        delegate: Rectangle {
                            required property var modelData
                            objectName: "Chip_" + modelData.kind
                            // Narrow enough that the four chips keep to one row in every language.
                            implicitWidth: chipLabel.implicitWidth + 10
                            implicitHeight: chipLabel.implicitHeight + 6
                            width: implicitWidth + 4
                            height: implicitHeight + 4
                            color: "transparent"
                            Rectangle {
                                width: parent.implicitWidth
                                height: parent.implicitHeight
                                radius: 6
                                color: modelData.current ? Look.brushes.SelectedBrush : "transparent"
                                border.width: 1
                                border.color: Look.brushes.SeparatorBrush
                                Text {
                                    id: chipLabel
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    text: modelData.label
                                    font.pixelSize: 11
                                    color: modelData.current ? Look.brushes.ItemBrush : Look.brushes.SidebarTextBrush
                                }
                                TapHandler { onTapped: root.chipPressed(modelData.kind) }
                                HoverHandler { cursorShape: Qt.PointingHandCursor }
                            }
                        }
                    }
                }

                Text {
                    objectName: "EmptyTitle"
                    textFormat: Text.PlainText
                    visible: root.rows.length === 0 && root.emptyTitle !== ""
                    Layout.fillWidth: true
                    Layout.margins: 8
                    text: root.emptyTitle
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    color: Look.brushes.HintBrush
                }
                Text {
                    objectName: "EmptyDetail"
                    textFormat: Text.PlainText
                    visible: root.rows.length === 0 && root.emptyDetail !== ""
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    Layout.bottomMargin: 8
                    text: root.emptyDetail
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    color: Look.brushes.VersionBrush
                }
                // Only the rows in view are made, so a long history opens as fast as a short one.
                ListView {
                    id: records
                    objectName: "Records"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 2
                    boundsBehavior: Flickable.StopAtBounds
                    model: root.rows
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "Row"
                        property string tag: modelData.tag
                        width: records.width
                        implicitHeight: rowColumn.implicitHeight + 16
                        radius: 7
                        color: index === root.selectedRow ? Look.brushes.HoverBrush : "transparent"
                        Column {
                            id: rowColumn
                            x: 10
                            y: 8
                            width: parent.width - 20
                            spacing: 2
                            Text {
                                objectName: "RowTitle"
                                textFormat: Text.PlainText
                                width: parent.width
                                text: modelData.title
                                font.pixelSize: 13
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: Look.brushes.SidebarTextBrush
                            }
                            Text {
                                objectName: "RowDetail"
                                textFormat: Text.PlainText
                                width: parent.width
                                horizontalAlignment: Text.AlignRight
                                text: modelData.detail
                                font.pixelSize: 11
                                color: Look.brushes.VersionBrush
                            }
                        }
                        TapHandler { onTapped: root.rowPressed(index) }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                    }
                }

                Text {
                    objectName: "DeleteFailure"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    visible: root.deleteFailedText !== ""
                    textFormat: Text.PlainText
                    text: root.deleteFailedText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Look.brushes.DangerBrush
                }
                Button {
                    objectName: "ClearAll"
                    Layout.topMargin: 8
                    Layout.alignment: Qt.AlignHCenter
                    visible: root.clearAllVisible
                    text: root.clearAllText
                    font.pixelSize: 12
                    onClicked: root.clearAllClicked()
                }
            }
        }

        ColumnLayout {
            Layout.row: 1
            Layout.column: 1
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ColumnLayout {
                objectName: "MeetingHeader"
                visible: root.meetingHeaderVisible
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 12
                spacing: 6

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        objectName: "MeetingTitleText"
                        textFormat: Text.PlainText
                        visible: !root.editingTitle
                        Layout.fillWidth: true
                        text: root.meetingTitleText
                        font.pixelSize: 16
                        font.weight: 600
                        elide: Text.ElideRight
                        color: Look.brushes.HeadingBrush
                    }
                    Button {
                        objectName: "RenameMeeting"
                        visible: !root.editingTitle
                        text: "\u270E"
                        font.pixelSize: 12
                        Accessible.name: root.renameTip
                        Controls.ToolTip.text: root.renameTip
                        Controls.ToolTip.visible: hovered
                        onClicked: root.renameClicked()
                    }
                    TextField {
                        id: titleBox
                        objectName: "MeetingTitle"
                        visible: root.editingTitle
                        Layout.fillWidth: true
                        placeholderText: root.titlePlaceholder
                        font.pixelSize: 14
                        color: Look.brushes.ItemBrush
                        Keys.onReturnPressed: root.renameSaveClicked()
                        Keys.onEnterPressed: root.renameSaveClicked()
                        Keys.onEscapePressed: root.renameCancelClicked()
                    }
                    Button {
                        objectName: "RenameSave"
                        visible: root.editingTitle
                        text: "\u2713"
                        font.pixelSize: 12
                        Accessible.name: root.renameSaveTip
                        Controls.ToolTip.text: root.renameSaveTip
                        Controls.ToolTip.visible: hovered
                        onClicked: root.renameSaveClicked()
                    }
                    Button {
                        objectName: "RenameCancel"
                        visible: root.editingTitle
                        text: "\u2717"
                        font.pixelSize: 12
                        Controls.ToolTip.text: root.renameCancelTip
                        Controls.ToolTip.visible: hovered
                        onClicked: root.renameCancelClicked()
                    }
                }
                Text {
                    objectName: "RenameFailure"
                    Layout.fillWidth: true
                    visible: root.editingTitle && root.renameFailedText !== ""
                    textFormat: Text.PlainText
                    text: root.renameFailedText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Look.brushes.DangerBrush
                }
                RowLayout {
                    spacing: 6
                    Button {
                        objectName: "CopyContent"
                        text: root.copyContentText
                        font.pixelSize: 12
                        onClicked: root.copyContentClicked()
                    }
                    Button {
                        objectName: "DownloadContent"
                        text: root.downloadContentText
                        font.pixelSize: 12
                        onClicked: root.downloadContentClicked()
                    }
                    Button {
                        objectName: "Speakers"
                        text: root.speakersText
                        font.pixelSize: 12
                        visible: false
                        onClicked: root.speakersClicked()
                    }
                    Button {
                        objectName: "DeleteMeeting"
                        visible: root.deleteMeetingVisible
                        text: root.deleteMeetingText
                        font.pixelSize: 12
                        onClicked: root.deleteMeetingClicked()
                    }
                }
            }

            Flow {
                objectName: "Bars"
                visible: root.barsVisible
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 10
                spacing: 12

                RowLayout {
                    objectName: "Tabs"
                    visible: root.tabsVisible
                    spacing: 4
                    HistoryToggle {
                        objectName: "TabSummary"
                        visible: root.tabSummaryVisible
                        text: root.tabSummaryText
                        checked: root.tab === "summary"
                        onClicked: root.tabClicked("summary")
                    }
                    HistoryToggle {
                        objectName: "TabRaw"
                        text: root.tabRawText
                        checked: root.tab === "raw"
                        onClicked: root.tabClicked("raw")
                    }
                    HistoryToggle {
                        objectName: "TabAudio"
                        visible: root.tabAudioVisible
                        text: root.tabAudioText
                        checked: root.tab === "audio"
                        onClicked: root.tabClicked("audio")
                    }
                }
                RowLayout {
                    objectName: "ModeBar"
                    visible: root.modeBarVisible
                    spacing: 4
                    HistoryToggle {
                        objectName: "ModeOriginal"
                        text: root.modeOriginalText
                        checked: root.mode === "original"
                        onClicked: root.modeClicked("original")
                    }
                    HistoryToggle {
                        objectName: "ModeBoth"
                        text: root.modeBothText
                        checked: root.mode === "both"
                        onClicked: root.modeClicked("both")
                    }
                    HistoryToggle {
                        objectName: "ModeTranslated"
                        text: root.modeTranslatedText
                        checked: root.mode === "translated"
                        onClicked: root.modeClicked("translated")
                    }
                }
                Row {
                    spacing: 4
                    Button {
                        objectName: "FontSmaller"
                        text: "A\u2212"
                        font.pixelSize: 12
                        leftPadding: 8
                        rightPadding: 8
                        topPadding: 4
                        bottomPadding: 4
                        enabled: root.canShrink
                        Accessible.name: root.fontSmallerTip
                        Controls.ToolTip.text: root.fontSmallerTip
                        Controls.ToolTip.visible: hovered
                        onClicked: root.fontSmallerClicked()
                    }
                    Button {
                        objectName: "FontLarger"
                        text: "A+"
                        font.pixelSize: 12
                        leftPadding: 8
                        rightPadding: 8
                        topPadding: 4
                        bottomPadding: 4
                        enabled: root.canGrow
                        Accessible.name: root.fontLargerTip
                        Controls.ToolTip.text: root.fontLargerTip
                        Controls.ToolTip.visible: hovered
                        onClicked: root.fontLargerClicked()
                    }
                }
            }

            Flickable {
                id: content
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentHeight: scrollColumn.implicitHeight + 24
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: scrollColumn
                    x: 20
                    y: 12
                    width: content.width - 40
                    spacing: 12

                    Text {
                        objectName: "Placeholder"
                        textFormat: Text.PlainText
                        visible: root.placeholderVisible
                        width: parent.width
                        text: root.placeholderText
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        color: Look.brushes.HintBrush
                    }

                    Column {
                        objectName: "SummaryPane"
                        visible: root.summaryPaneVisible
                        width: parent.width
                        spacing: 8

                        Flow {
                            objectName: "SummaryControls"
                            width: parent.width
                            spacing: 6
                            visible: root.summaryLanguages.length > 0 || root.summaryButtons.length > 0
                            ComboBox {
                                objectName: "SummaryLanguage"
                                visible: root.summaryLanguages.length > 0
                                width: 140
                                font.pixelSize: 12
                                model: root.summaryLanguages
                                currentIndex: root.summaryLanguages.length > 0 ? root.summaryLanguageIndex : -1
                                onActivated: (index) => root.summaryLanguageChosen(index)
                            }
                            Repeater {
                                model: root.summaryButtons
                                delegate: Button {
                                    required property var modelData
                                    objectName: "Summary_" + modelData.action
                                    text: modelData.label
                                    iconSource: modelData.icon !== "" ? Qt.resolvedUrl("icons/" + modelData.icon + ".svg") : ""
                                    font.pixelSize: 12
                                    Accessible.name: modelData.tip !== "" ? modelData.tip : modelData.label
                                    Controls.ToolTip.text: modelData.tip
                                    Controls.ToolTip.visible: hovered && modelData.tip !== ""
                                    onClicked: root.summaryActionClicked(modelData.action)
                                }
                            }
                        }
                        Text {
                            objectName: "SummaryNote"
                            textFormat: Text.PlainText
                            visible: root.summaryNoteVisible
                            width: parent.width
                            text: root.summaryNote
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                            color: Look.brushes.HintBrush
                        }
                        Column {
                            objectName: "SummaryEditor"
                            visible: root.editorVisible
                            width: parent.width
                            spacing: 4
                            Flow {
                                objectName: "EditorToolbar"
                                visible: root.sourceVisible
                                width: parent.width
                                spacing: 4
                                // The toolbar's controls take no focus: the source keeps its
                                // selection, which they act on.
                                ComboBox {
                                    objectName: "ParagraphStyle"
                                    // As wide as its longest style, in every language.
                                    implicitContentWidthPolicy: Controls.ComboBox.WidestText
                                    width: Math.max(150, implicitWidth)
                                    font.pixelSize: 12
                                    focusPolicy: Qt.NoFocus
                                    model: root.paragraphStyles
                                    Accessible.name: root.paragraphStyleTip
                                    Controls.ToolTip.text: root.paragraphStyleTip
                                    Controls.ToolTip.visible: hovered
                                    onActivated: (index) => root.paragraphStyleChosen(index)
                                }
                                Repeater {
                                    model: root.toolbarButtons
                                    delegate: Button {
                                        required property var modelData
                                        objectName: "Toolbar_" + modelData.action
                                        text: modelData.label
                                        iconSource: modelData.icon !== "" ? Qt.resolvedUrl("icons/" + modelData.icon + ".svg") : ""
                                        font.pixelSize: 12
                                        focusPolicy: Qt.NoFocus
                                        Accessible.name: modelData.tip
                                        Controls.ToolTip.text: modelData.tip
                                        Controls.ToolTip.visible: hovered
                                        onClicked: root.summaryActionClicked(modelData.action)
                                    }
                                }
                            }
                            TextArea {
                                objectName: "SummarySource"
                                visible: root.sourceVisible
                                width: parent.width
                                wrapMode: TextEdit.Wrap
                                textFormat: TextEdit.PlainText
                                // Kept while the paragraph style's list is open.
                                persistentSelection: true
                                font.pixelSize: root.fontSize
                                color: Look.brushes.ItemBrush
                                background: Rectangle {
                                    color: Look.brushes.CardBrush
                                    radius: Look.radii.RowRadius
                                }
                            }
                        }
                        Column {
                            objectName: "Summary"
                            visible: root.summaryVisible
                            width: parent.width
                            Repeater {
                                model: root.summaryItems
                                delegate: Text {
                                    required property var modelData
                                    objectName: "SummaryItem"
                                    property string kind: modelData.kind
                                    width: parent.width
                                    topPadding: kind === "title" ? 8 : 0
                                    bottomPadding: kind === "title" ? 4 : kind === "paragraph" ? 8 : 4
                                    text: modelData.text
                                    // The window escapes the text and marks only the speaker names.
                                    textFormat: Text.RichText
                                    wrapMode: Text.Wrap
                                    font.pixelSize: kind === "title" ? 12 : root.fontSize
                                    font.weight: kind === "title" ? 600 : Font.Normal
                                    color: kind === "title" ? Look.brushes.VersionBrush : Look.brushes.HeadingBrush
                                }
                            }
                        }
                    }

                    Column {
                        objectName: "AudioPane"
                        visible: root.audioPaneVisible
                        width: parent.width
                        spacing: 6
                        RowLayout {
                            width: parent.width
                            spacing: 8
                            Button {
                                objectName: "PlayPause"
                                text: root.playName
                                iconSource: Qt.resolvedUrl("icons/" + root.playIcon + ".svg")
                                enabled: root.playEnabled
                                onClicked: root.playPauseClicked()
                            }
                            Slider {
                                id: seek
                                objectName: "Seek"
                                property bool syncing: false
                                Layout.fillWidth: true
                                from: 0
                                to: root.seekMaximum
                                enabled: root.playEnabled
                                onMoved: if (!syncing) root.seekMoved(value)
                            }
                            Text {
                                objectName: "Clock"
                                textFormat: Text.PlainText
                                text: root.clockText
                                font.pixelSize: 12
                                color: Look.brushes.VersionBrush
                            }
                            ComboBox {
                                objectName: "Rate"
                                Layout.preferredWidth: 90
                                font.pixelSize: 12
                                enabled: root.rateEnabled
                                model: root.rates
                                // Read again once the rates are there: a new model resets the choice.
                                currentIndex: root.rates.length > 0 ? root.rateIndex : -1
                                Accessible.name: root.rateTip
                                onActivated: (index) => root.rateChosen(index)
                            }
                            HistoryToggle {
                                objectName: "Follow"
                                text: root.followText
                                checked: true
                            }
                        }
                        Text {
                            objectName: "AudioMissing"
                            textFormat: Text.PlainText
                            visible: root.audioMissingVisible
                            width: parent.width
                            text: root.audioMissingText
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                            color: Look.brushes.HintBrush
                        }
                    }

                    Column {
                        objectName: "Lines"
                        visible: root.linesVisible
                        width: parent.width
                        spacing: 10
                        Text {
                            objectName: "LinesProgress"
                            textFormat: Text.PlainText
                            visible: root.linesProgressText !== ""
                            width: parent.width
                            text: root.linesProgressText
                            font.pixelSize: 11
                            color: Look.brushes.HintBrush
                        }
                        Repeater {
                            id: lineRepeater
                            model: root.lineRows
                            delegate: Rectangle {
                                required property var line
                                required property int index
                                readonly property var modelData: line
                                objectName: "Line"
                                width: parent.width
                                implicitHeight: lineColumn.implicitHeight + (modelData.kind === "meeting" ? 12 : 0)
                                radius: 6
                                color: index === root.highlighted ? Look.brushes.HoverBrush : "transparent"
                                Column {
                                    id: lineColumn
                                    x: modelData.kind === "meeting" ? 8 : 0
                                    y: modelData.kind === "meeting" ? 6 : 0
                                    width: parent.width - 2 * x
                                    spacing: modelData.kind === "meeting" ? 2 : 3
                                    Text {
                                        textFormat: Text.PlainText
                                        visible: modelData.kind !== "entry"
                                        width: parent.width
                                        text: modelData.kind === "meeting" ? modelData.header : modelData.kind === "empty" ? modelData.text : ""
                                        font.pixelSize: modelData.kind === "meeting" ? 11 : 13
                                        wrapMode: Text.Wrap
                                        color: modelData.kind === "meeting" ? Look.brushes.VersionBrush : Look.brushes.HintBrush
                                    }
                                    Repeater {
                                        model: modelData.kind === "meeting" ? modelData.pieces : []
                                        delegate: Text {
                                            required property var modelData
                                            width: lineColumn.width
                                            text: (modelData.original ? "" : "\u2192 ") + modelData.text
                                            textFormat: Text.PlainText
                                            font.pixelSize: root.fontSize
                                            wrapMode: Text.Wrap
                                            color: modelData.original ? Look.brushes.HeadingBrush : Look.brushes.ItemBrush
                                        }
                                    }
                                    Repeater {
                                        model: modelData.kind === "entry" ? modelData.rows : []
                                        delegate: RowLayout {
                                            required property var modelData
                                            width: lineColumn.width
                                            spacing: 4
                                            Text {
                                                textFormat: Text.PlainText
                                                Layout.preferredWidth: 26
                                                Layout.alignment: Qt.AlignTop
                                                text: modelData.badge
                                                font.pixelSize: 11
                                                font.weight: 600
                                                color: Look.brushes.VersionBrush
                                            }
                                            TextArea {
                                                Layout.fillWidth: true
                                                readOnly: true
                                                selectByMouse: true
                                                padding: 0
                                                background: null
                                                wrapMode: TextEdit.Wrap
                                                textFormat: TextEdit.PlainText
                                                text: modelData.text
                                                font.pixelSize: root.fontSize
                                                color: modelData.translated ? Look.brushes.VersionBrush : Look.brushes.SidebarTextBrush
                                            }
                                        }
                                    }
                                }
                                TapHandler {
                                    enabled: modelData.kind === "meeting"
                                    onTapped: root.linePressed(index)
                                }
                                HoverHandler {
                                    enabled: modelData.kind === "meeting"
                                    cursorShape: Qt.PointingHandCursor
                                }
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.row: 2
            Layout.column: 1
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 14
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "CopyButton"
                visible: root.copyVisible
                text: root.copyText
                onClicked: root.copyClicked()
            }
            Button {
                objectName: "DeleteButton"
                visible: root.deleteVisible
                text: root.deleteText
                onClicked: root.deleteClicked()
            }
        }
    }
}
