-- SPDX-License-Identifier: MIT
-- wrk: a player's place on the board with AROUND rows either side (the
-- environment's POPQUIZ_BENCH_AROUND, default 5), for many players in turn.
local secrets = {}
local at = 0
local threads = 0
local path = "/v1/boards/popquiz_gold/scores/me?around=" .. (os.getenv("POPQUIZ_BENCH_AROUND") or "5")

function setup(thread)
  thread:set("index", threads)
  threads = threads + 1
end

function init(args)
  for line in io.lines(args[1]) do secrets[#secrets + 1] = line end
  at = math.floor((index or 0) * #secrets / 16)
end

function request()
  at = at % #secrets + 1
  return wrk.format("GET", path, { ["Authorization"] = "Bearer " .. secrets[at] })
end

done = dofile(os.getenv("POPQUIZ_BENCH_LUA_DIR") .. "/summary.lua")
