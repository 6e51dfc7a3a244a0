-- A real Ardour session around the VST3 plug-in, run twice by ardour_session_test.sh, each time in
-- a process of its own:
--   create <folder> <preset text>: a new session on the Dummy backend with the plug-in on an audio
--     track; the factory program "Preset 5", then two bands set by the host; saved.
--   reopen <folder> <preset text>: the session opened again; the two bands come back as set, every
--     other band as the program has it.
-- The preset text is the one behind "Preset 5"; it gives the program's band levels.
io.stdout:setvbuf ("no")

local mode, folder, presetFile = arg[1], arg[2], arg[3]
local sessionName = "ProgramSession"
local trackName = "Dravolin"
local numBands = 24
local hostEdits = { [1] = 0.2, [12] = 0.6875 }   -- band -> normalised value
local tolerance = 1.0e-4                         -- the host keeps values as single floats
local patience = 30                              -- seconds before a wait counts as failed

local function fail (message)
	print ("FAILED: " .. message)
	os.exit (1)
end

local function bandName (band) return string.format ("Band Level %02d", band) end

-- The program's band levels, normalised as the host sees them (-16 dB to +16 dB).
local function programLevels ()
	local file = io.open (presetFile) or fail ("cannot read " .. tostring (presetFile))
	local text = file:read ("a")
	file:close ()
	local levels = {}
	for band, dB in text:gmatch ('id="band%-level%-(%d+)"%s+value="([^"]+)"') do
		levels[tonumber (band)] = (tonumber (dB) + 16) / 32
	end
	for band = 1, numBands do
		if not levels[band] then fail ("no level for band " .. band .. " in " .. presetFile) end
	end
	return levels
end

-- Polls every 10 ms until the check finds nothing wrong (gives nil); after `patience` a wait that
-- never ends fails with what is still wrong.
local function waitFor (what, check)
	local deadline = os.time () + patience
	local problem = check ()
	while problem do
		if os.time () > deadline then fail (what .. ", after " .. patience .. " s: " .. problem) end
		ARDOUR.LuaAPI.usleep (10000)
		problem = check ()
	end
end

-- The plug-in's parameter index of each band, found by name.
local function bandIndices (plugin)
	local indices = {}
	for i = 0, plugin:parameter_count () - 1 do
		local band = plugin:parameter_label (i):match ("^Band Level (%d+)$")
		if band then indices[tonumber (band)] = i end
	end
	for band = 1, numBands do
		if not indices[band] then fail ("the host shows no " .. bandName (band)) end
	end
	return indices
end

-- Ardour keeps a plug-in's own state in the session file as base64 ("chunk").
local function decodeBase64 (text)
	local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
	local bits = text:gsub ("[^%w%+/]", ""):gsub (".", function (c)
		local v = alphabet:find (c, 1, true) - 1
		local b = ""
		for i = 5, 0, -1 do b = b .. ((v >> i) & 1) end
		return b
	end)
	return (bits:gsub ("%d%d%d%d%d%d%d%d", function (byte) return string.char (tonumber (byte, 2)) end):gsub ("[01]+$", ""))
end

-- True when the plug-in state in the saved session file has the band at the normalised value.
local function savedStateHolds (band, value)
	local file = io.open (folder .. "/" .. sessionName .. ".ardour")
	if not file then return false end
	local session = file:read ("a")
	file:close ()
	local chunk = session:match ("<chunk>([^<]+)</chunk>")
	if not chunk then return false end
	local dB = decodeBase64 (chunk):match (string.format ('id="band%%-level%%-%02d"%%s+value="([^"]+)"', band))
	return dB ~= nil and math.abs ((tonumber (dB) + 16) / 32 - value) <= tolerance
end

local function shownLevel (processor, index)
	return ARDOUR.LuaAPI.get_processor_param (processor, index, true)
end

-- Empty when every band shows what is expected, otherwise the first one that does not.
local function mismatch (processor, indices, expected)
	for band = 1, numBands do
		local shown = shownLevel (processor, indices[band])
		if math.abs (shown - expected[band]) > tolerance then
			return string.format ("%s shows %.6f, expected %.6f", bandName (band), shown, expected[band])
		end
	end
	return nil
end

local expected = programLevels ()

if not AudioEngine:set_backend ("None (Dummy)", "", "") then fail ("no Dummy backend") end

if mode == "create" then
	local session = create_session (folder, sessionName, 48000)
	if not session then fail ("cannot create a session in " .. folder) end

	local track = Session:new_audio_track (2, 2, nil, 1, trackName, ARDOUR.PresentationInfo.max_order,
	                                       ARDOUR.TrackMode.Normal, true):front ()
	local processor = ARDOUR.LuaAPI.new_plugin (Session, "Dravolin", ARDOUR.PluginType.VST3, "")
	if processor:isnil () then fail ("Ardour does not know the VST3 plug-in Dravolin") end
	if track:add_processor_by_index (processor, 0, nil, true) ~= 0 then fail ("cannot add the plug-in") end

	local plugin = processor:to_insert ():plugin (0)
	local indices = bandIndices (plugin)

	local preset = plugin:preset_by_label ("Preset 5")
	if not preset then fail ("no factory program \"Preset 5\"") end
	print ("choosing " .. preset.label)
	if not plugin:load_preset (preset) then fail ("load_preset refused " .. preset.label) end

	-- The host hears of the program's values once the plug-in's message thread has run. Its edits
	-- wait for that re-read, which would otherwise replace them.
	waitFor ("the program's values shown by the host", function () return mismatch (processor, indices, expected) end)

	for band, value in pairs (hostEdits) do
		ARDOUR.LuaAPI.set_processor_param (processor, indices[band], value)
		expected[band] = value
	end
	local problem = mismatch (processor, indices, expected)
	if problem then fail ("after the host's edits: " .. problem) end

	-- The processor takes the edits with its next blocks, and the state saved for the plug-in is
	-- the processor's: saved until that state has them.
	waitFor ("the host's edits in the saved plug-in state", function ()
		if Session:save_state ("", false, false, false, false, false) ~= 0 then fail ("cannot save the session") end
		for band, value in pairs (hostEdits) do
			if not savedStateHolds (band, value) then return bandName (band) .. " is not saved as set" end
		end
		return nil
	end)
	print ("saved")

elseif mode == "reopen" then
	local session = load_session (folder, sessionName)
	if not session then fail ("cannot open the session in " .. folder) end

	local route = Session:route_by_name (trackName)
	if route:isnil () then fail ("the reopened session has no track " .. trackName) end
	local processor = route:nth_plugin (0)
	if processor:isnil () then fail ("the reopened track has no plug-in") end
	local indices = bandIndices (processor:to_insert ():plugin (0))

	for band, value in pairs (hostEdits) do expected[band] = value end
	local problem = mismatch (processor, indices, expected)
	if problem then fail ("after reopening: " .. problem) end
	print ("reopened with the host's two edits and the program's other bands")

else
	fail ("usage: ProgramSession.lua create|reopen <session folder> <preset text>")
end
